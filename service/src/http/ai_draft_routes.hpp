#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// POST "/ai-chat/draft-preview" and "/ai-chat/draft-commit" (store admins). Both take
// `organization_id`, `draft` (`kind` and `values`), `confirmed`, `idempotency_key` and
// `receipt`. The preview prices a sale from the store's catalogue and answers `receipt`
// (`total_amount`, `items`), null for other kinds; the commit needs `confirmed` true and a key,
// creates the record once per key and answers its `id`.
void register_ai_draft_routes(Router& router, Services& services);

}  // namespace tavelo::http
