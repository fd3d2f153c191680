/*
 * Connects the product endpoints to the domain layer. Reading, creating and updating hand a lambda
 * to a helper that supplies the connection and the actor, and for changes the JSON body. Removing
 * and uploading a photo also involve an image, so they resolve the actor themselves and pass its
 * organization to an image helper. Domain failures go through failure_reply, and a product is
 * answered as product_json with the uploads base of the request.
 */
#include "http/products_routes.hpp"

#include <utility>

#include "domain/numbers.hpp"
#include "domain/products.hpp"
#include "domain/record_answers.hpp"
#include "domain/record_json.hpp"
#include "http/routes.hpp"
#include "http/store_actor.hpp"
#include "http/store_work.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

using domain::canonical_number;

Result read(const Request& req, Services& services) {
  return member_work(
      req, services, db::Access::read,
      [&](db::Connection& c, const domain::Actor& actor) -> Result {
        // The lookup takes the actor's organization along with the id, so the number in the path
        // does not select a product by itself.
        auto product = domain::load_product(c, actor.organization_id, path_id(req));
        if (!product) return std::unexpected(failure_reply(product.error()));
        return Reply::json(domain::product_json(*product, uploads_base(req, services)));
      });
}

Result create(const Request& req, Services& services) {
  return member_change(
      req, services,
      [&](db::Connection& c, const domain::Actor& actor, const Json& body) -> Result {
        auto product = domain::create_product(c, actor, body);
        if (!product) return std::unexpected(failure_reply(product.error()));
        return Reply::json(domain::product_json(*product, uploads_base(req, services)), 201);
      });
}

Result update(const Request& req, Services& services) {
  return member_change(
      req, services,
      [&](db::Connection& c, const domain::Actor& actor, const Json& body) -> Result {
        auto product = domain::change_product(c, actor, path_id(req), body);
        if (!product) return std::unexpected(failure_reply(product.error()));
        return Reply::json(domain::product_json(*product, uploads_base(req, services)));
      });
}

Result remove(const Request& req, Services& services) {
  // The actor is resolved before the image helper is called, because the helper needs the
  // organization and the lambda needs the whole actor.
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  return remove_with_image(services, actor->organization_id,
                           [&](db::Connection& c) -> RemovedImage {
                             auto removed = domain::remove_product(c, *actor, path_id(req));
                             if (!removed) return std::unexpected(failure_reply(removed.error()));
                             // What remove_product returns goes on to remove_with_image, which
                             // builds the answer.
                             return *removed;
                           });
}

Result upload_photo(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  return swap_uploaded_image(
      req, services, actor->organization_id,
      [&](db::Connection& c, const std::string& image) -> std::expected<ImageSwap, HttpError> {
        auto product = domain::load_product(c, actor->organization_id, path_id(req));
        if (!product) return std::unexpected(failure_reply(product.error()));
        // Puts the new image in the product and keeps the old one in a single step: with "a.jpg"
        // stored and "b.jpg" uploaded, the product now holds "b.jpg" and `replaced` holds "a.jpg".
        // The old value has to be taken before the update, as it is returned in the ImageSwap.
        auto replaced = std::exchange(product->photo, image);
        auto stored = db::update_product(c, *product);
        // A storage error is plain text, not a domain failure, so it is logged and answered as a
        // general 500.
        if (!stored) return std::unexpected(HttpError::internal(stored.error()));
        auto body = domain::product_json(*stored, uploads_base(req, services));
        // The answer carries the photo's address under both `url` and `photo_url`.
        body["url"] = body["photo_url"];
        return ImageSwap{Reply::json(std::move(body)), std::move(replaced)};
      });
}

}  // namespace

void register_product_routes(Router& router, Services& services) {
  router.rest(Method::post, "/products", bound(services, create));
  // At most 18 digits, so a matching id fits a signed 64-bit integer, whose maximum has 19. A
  // longer number or a word such as "page" does not match this route.
  router.rest(Method::get, R"(/products/(\d{1,18}))", bound(services, read));
  router.rest(Method::patch, R"(/products/(\d{1,18}))", bound(services, update));
  router.rest(Method::del, R"(/products/(\d{1,18}))", bound(services, remove));
  router.rest(Method::post, R"(/products/(\d{1,18})/photo/upload-url)",
              bound(services, upload_photo));
}

}  // namespace tavelo::http
