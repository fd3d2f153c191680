# Lists, pages and summaries of store records, expenses, and offline change batches.
target_sources(tavelo_service_core PRIVATE
  src/domain/date_range.cpp
  src/http/page_query.cpp
  src/domain/record_json.cpp
  src/db/page_queries.cpp
  src/db/summary_queries.cpp
  src/db/expenses_store.cpp
  src/db/schema_offline_mutations.cpp
  src/db/schema_sale_figures.cpp
  src/db/schema_read_indexes.cpp
  src/db/schema_figure_upkeep.cpp
  src/db/offline_mutations_store.cpp
  src/domain/expenses.cpp
  src/domain/offline_conflicts.cpp
  src/domain/record_pages.cpp
  src/http/page_routes.cpp
  src/http/list_routes.cpp
  src/http/summary_routes.cpp
  src/http/expenses_routes.cpp
  src/domain/offline_changes.cpp
  src/http/offline_mutations_routes.cpp
)

if(GTest_FOUND)
  add_executable(tavelo_records_sync_tests
    tests/service_process.cpp
    tests/test_postgres.cpp
    tests/store_data_client.cpp
    tests/record_pages_test.cpp
    tests/summary_test.cpp
    tests/sale_figures_test.cpp
    tests/sale_figures_store_test.cpp
    tests/expenses_test.cpp
    tests/offline_mutations_test.cpp
  )
  target_compile_definitions(tavelo_records_sync_tests PRIVATE
    TAVELO_SERVICE_BIN="$<TARGET_FILE:tavelo-service>")
  target_link_libraries(tavelo_records_sync_tests PRIVATE tavelo_service_core GTest::gtest_main)
  add_dependencies(tavelo_records_sync_tests tavelo-service)
  gtest_discover_tests(tavelo_records_sync_tests PROPERTIES TIMEOUT 120)
endif()
