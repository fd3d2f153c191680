#pragma once

#include <expected>
#include <optional>
#include <string>

#include "http/router.hpp"
#include "http/services.hpp"
#include "store/database.hpp"

namespace tavelo::http {

constexpr std::size_t kMaxImageBytes = 5 * 1024 * 1024;

// Takes the multipart part `file`, checks by its bytes that it is a PNG, JPEG, WebP or GIF
// image of at most kMaxImageBytes, and stores it in the uploads folder under a generated
// name, which it returns.
std::expected<std::string, HttpError> save_uploaded_image(const Request& req,
                                                          const Services& services);

// Removes a stored image; used when a newer one replaces it or a write is rolled back.
void remove_uploaded_image(const Services& services, const std::string& file_name);

// The answer of a write that put a new image on a record, and the image it replaced.
struct ImageSwap {
  Reply reply;
  std::optional<std::string> replaced;
};

// Saves the request's uploaded image, then runs
// `swap(Connection&, const std::string& image) -> std::expected<ImageSwap, HttpError>` in one
// write transaction. A failed swap takes the new file away again; a stored one the replaced file.
template <class Swap>
Result swap_uploaded_image(const Request& req, Services& services, Swap swap) {
  auto saved = save_uploaded_image(req, services);
  if (!saved) return std::unexpected(saved.error());
  auto swapped = store::transact(
      services.db, store::Access::write,
      [&](store::Connection& c) -> std::expected<ImageSwap, HttpError> { return swap(c, *saved); });
  if (!swapped) {
    remove_uploaded_image(services, *saved);
    return std::unexpected(swapped.error());
  }
  if (swapped->replaced) remove_uploaded_image(services, *swapped->replaced);
  return std::move(swapped->reply);
}

// What removing a record gives: the image it held, if any.
using RemovedImage = std::expected<std::optional<std::string>, HttpError>;

// Runs `work(Connection&) -> RemovedImage` in one write transaction; the image file goes once
// the removal is stored.
template <class Work>
Result remove_with_image(Services& services, Work work) {
  auto image = store::transact(services.db, store::Access::write, work);
  if (!image) return std::unexpected(image.error());
  if (*image) remove_uploaded_image(services, **image);
  return Reply::json({{"success", true}});
}

// Where the client reads a stored image: absolute on the API origin, "/api/..." on the web one.
std::string upload_url(const Request& req, const Services& services, const std::string& file_name);

// GET /uploads/<name> on both origins.
void register_upload_routes(Router& router, Services& services);

}  // namespace tavelo::http
