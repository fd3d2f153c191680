/*
 * Ties GObject reference counts to unique_ptr: adopt takes over a reference the caller already
 * owns, while retain adds one to a borrowed object, which must not be null.
 */
#pragma once

#include <glib-object.h>

#include <memory>

namespace tavelo::gtk {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};

// Owns one reference to a GObject.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

template <typename T>
GObjectPtr<T> adopt(T* object) {
  return GObjectPtr<T>(object);
}

template <typename T>
GObjectPtr<T> retain(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

}  // namespace tavelo::gtk
