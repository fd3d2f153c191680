#pragma once

#include <expected>
#include <optional>
#include <string>

#include "db/database.hpp"
#include "db/store_turn.hpp"
#include "db/uploaded_images_store.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

constexpr std::size_t kMaxImageBytes = 5 * 1024 * 1024;
// The name of a stored image, as its URL ends: "<uuid>.<ext>".
constexpr const char* kImageNamePattern = R"([0-9a-f-]{36}\.(png|jpg|gif|webp))";

// The extension an image's own bytes show it to be: ".png", ".jpg", ".gif" or ".webp".
std::optional<std::string> image_extension(const std::string& bytes);

// Takes the multipart part `file` and checks by its bytes that it is a PNG, JPEG, WebP or GIF
// image of at most kMaxImageBytes; the image gets a new generated name.
std::expected<db::UploadedImage, HttpError> checked_upload(const Request& req);

// Stores an image in the database, where every instance on it finds it.
std::expected<void, HttpError> save_uploaded_image(db::Connection& c,
                                                   const db::UploadedImage& image);

// Removes a stored image; used when a newer one replaces it or its record goes.
std::expected<void, HttpError> remove_uploaded_image(db::Connection& c, const std::string& name);

// The answer of a write that put a new image on a record, and the image it replaced.
struct ImageSwap {
  Reply reply;
  std::optional<std::string> replaced;
};

// Checks the request's uploaded image, then in one write transaction of the store stores it, runs
// `swap(Connection&, const std::string& image) -> std::expected<ImageSwap, HttpError>` and
// removes the image it replaced; a failed swap leaves nothing behind.
template <class Swap>
Result swap_uploaded_image(const Request& req, Services& services,
                           const std::string& organization_id, Swap swap) {
  auto image = checked_upload(req);
  if (!image) return std::unexpected(image.error());
  return db::transact_in_store(
      services.db, organization_id, db::Access::write, [&](db::Connection& c) -> Result {
        if (auto saved = save_uploaded_image(c, *image); !saved) {
          return std::unexpected(saved.error());
        }
        auto swapped = swap(c, image->name);
        if (!swapped) return std::unexpected(swapped.error());
        if (swapped->replaced) {
          if (auto removed = remove_uploaded_image(c, *swapped->replaced); !removed) {
            return std::unexpected(removed.error());
          }
        }
        return std::move(swapped->reply);
      });
}

// What removing a record gives: the image it held, if any.
using RemovedImage = std::expected<std::optional<std::string>, HttpError>;

// Runs `work(Connection&) -> RemovedImage` and removes the image it held, in one write
// transaction of the store.
template <class Work>
Result remove_with_image(Services& services, const std::string& organization_id, Work work) {
  auto removed = db::transact_in_store(services.db, organization_id, db::Access::write,
                                       [&](db::Connection& c) -> std::expected<void, HttpError> {
                                         auto image = work(c);
                                         if (!image) return std::unexpected(image.error());
                                         if (*image) return remove_uploaded_image(c, **image);
                                         return {};
                                       });
  if (!removed) return std::unexpected(removed.error());
  return Reply::json({{"success", true}});
}

// Where the client reads stored images: absolute on the API origin, "/api/..." on the web one;
// an image's address is this followed by its file name.
std::string uploads_base(const Request& req, const Services& services);

// Where the client reads one stored image.
std::string upload_url(const Request& req, const Services& services, const std::string& file_name);

// GET /uploads/<name> on both origins.
void register_upload_routes(Router& router, Services& services);

}  // namespace tavelo::http
