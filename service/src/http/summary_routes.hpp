#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// GET "/summary" (admins) with optional `start_date`/`end_date`: total_revenue, total_profit,
// average_transaction, total_expenses, chart_data, top_5_products, underperforming_products.
void register_summary_routes(Router& router, Services& services);

}  // namespace tavelo::http
