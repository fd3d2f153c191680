#include "http/products_routes.hpp"

#include <charconv>

#include "domain/numbers.hpp"
#include "domain/products.hpp"
#include "http/json_input.hpp"
#include "http/routes.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

using domain::canonical_number;

Json optional_money(const std::optional<double>& value) {
  return value ? canonical_number(*value) : Json(nullptr);
}

Json optional_count(const std::optional<std::int64_t>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json optional_text_json(const std::optional<std::string>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Result read(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  return store::transact(services.db, store::Access::read, [&](store::Connection& c) -> Result {
    auto product = domain::load_product(c, actor->organization_id, path_id(req));
    if (!product) return std::unexpected(failure_reply(product.error()));
    return Reply::json(product_json(req, services, *product));
  });
}

Result create(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  return store::transact(services.db, store::Access::write, [&](store::Connection& c) -> Result {
    auto product = domain::create_product(c, *actor, *body);
    if (!product) return std::unexpected(failure_reply(product.error()));
    return Reply::json(product_json(req, services, *product), 201);
  });
}

Result update(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  return store::transact(services.db, store::Access::write, [&](store::Connection& c) -> Result {
    auto product = domain::change_product(c, *actor, path_id(req), *body);
    if (!product) return std::unexpected(failure_reply(product.error()));
    return Reply::json(product_json(req, services, *product));
  });
}

Result remove(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  auto photo = store::transact(
      services.db, store::Access::write,
      [&](store::Connection& c) -> std::expected<std::optional<std::string>, HttpError> {
        auto removed = domain::remove_product(c, *actor, path_id(req));
        if (!removed) return std::unexpected(failure_reply(removed.error()));
        return *removed;
      });
  if (!photo) return std::unexpected(photo.error());
  if (*photo) remove_uploaded_image(services, **photo);
  return Reply::json({{"success", true}});
}

Result upload_photo(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  auto saved = save_uploaded_image(req, services);
  if (!saved) return std::unexpected(saved.error());
  std::optional<std::string> previous;
  auto result =
      store::transact(services.db, store::Access::write, [&](store::Connection& c) -> Result {
        auto product = domain::load_product(c, actor->organization_id, path_id(req));
        if (!product) return std::unexpected(failure_reply(product.error()));
        previous = product->photo;
        product->photo = *saved;
        auto stored = store::update_product(c, *product);
        if (!stored) return std::unexpected(HttpError::internal(stored.error()));
        auto body = product_json(req, services, *stored);
        body["url"] = body["photo_url"];
        return Reply::json(std::move(body));
      });
  if (!result) {
    remove_uploaded_image(services, *saved);
    return result;
  }
  if (previous) remove_uploaded_image(services, *previous);
  return result;
}

}  // namespace

HttpError failure_reply(const domain::Failure& failure) {
  if (failure.kind == domain::Failure::Kind::internal) return HttpError::internal(failure.message);
  return HttpError{domain::http_status(failure), failure.message, {}};
}

std::expected<domain::Actor, HttpError> store_actor(const Request& req, Services& services,
                                                    Need need) {
  auto access = require_store(req, services, need);
  if (!access) return std::unexpected(access.error());
  return domain::Actor{access->organization_id, access->caller.user.id};
}

std::int64_t path_id(const Request& req) {
  auto text = req.path_param(1);
  std::int64_t id = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc{} || ptr != text.data() + text.size()) return 0;
  return id;
}

Json product_json(const Request& req, const Services& services, const store::Product& p) {
  Json variations = Json::array();
  for (const auto& v : p.variations) {
    variations.push_back({{"id", v.id},
                          {"name", v.name},
                          {"description", optional_text_json(v.description)},
                          {"price", canonical_number(v.price)},
                          {"cogs", canonical_number(v.cogs)},
                          {"stock", v.stock},
                          {"bundle_quantity", optional_count(v.bundle_quantity)},
                          {"bundle_price", optional_money(v.bundle_price)}});
  }
  return {{"id", p.id},
          {"name", p.name},
          {"description", optional_text_json(p.description)},
          {"price", canonical_number(p.price)},
          {"cogs", canonical_number(p.cogs)},
          {"stock", p.stock},
          {"bundle_quantity", optional_count(p.bundle_quantity)},
          {"bundle_price", optional_money(p.bundle_price)},
          {"photo_url", p.photo ? Json(upload_url(req, services, *p.photo)) : Json(nullptr)},
          {"variations", std::move(variations)},
          {"created_at", p.created_at},
          {"updated_at", p.updated_at}};
}

void register_product_routes(Router& router, Services& services) {
  router.rest(Method::post, "/products", bound(services, create));
  router.rest(Method::get, R"(/products/(\d{1,18}))", bound(services, read));
  router.rest(Method::patch, R"(/products/(\d{1,18}))", bound(services, update));
  router.rest(Method::del, R"(/products/(\d{1,18}))", bound(services, remove));
  router.rest(Method::post, R"(/products/(\d{1,18})/photo/upload-url)",
              bound(services, upload_photo));
}

}  // namespace tavelo::http
