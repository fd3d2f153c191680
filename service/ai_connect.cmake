# Outside AI applications: the MCP server, its OAuth authorization server, approvals and the
# administrator's list of connections and their activity.
target_sources(tavelo_service_core PRIVATE
  src/db/schema_ai_connect.cpp
  src/db/ai_connect_store.cpp
  src/http/oauth_wire.cpp
  src/http/oauth_routes.cpp
  src/http/oauth_approve_routes.cpp
  src/http/oauth_token_routes.cpp
  src/http/ai_connect_routes.cpp
  src/http/mcp_routes.cpp
  src/mcp/tools.cpp
  src/mcp/read_tools.cpp
  src/mcp/write_tools.cpp
)

if(GTest_FOUND)
  add_executable(tavelo_ai_connect_tests
    tests/service_process.cpp
    tests/test_postgres.cpp
    tests/store_data_client.cpp
    tests/mcp/oauth_flow.cpp
    tests/mcp/oauth_test.cpp
    tests/mcp/refusals_test.cpp
    tests/mcp/oauth_edges_test.cpp
  )
  target_compile_definitions(tavelo_ai_connect_tests PRIVATE
    TAVELO_SERVICE_BIN="$<TARGET_FILE:tavelo-service>")
  target_include_directories(tavelo_ai_connect_tests PRIVATE tests)
  target_link_libraries(tavelo_ai_connect_tests PRIVATE tavelo_service_core GTest::gtest_main)
  add_dependencies(tavelo_ai_connect_tests tavelo-service)
  gtest_discover_tests(tavelo_ai_connect_tests PROPERTIES TIMEOUT 120)
endif()
