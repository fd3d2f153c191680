# What the service bounds by itself in front of the public: JSON nesting, request pace and
# connection threads, ranges, framing of its pages, strict OAuth forms.
target_sources(tavelo_service_core PRIVATE
  src/json_parse.cpp
  src/text_fields.cpp
  src/http/cookie_header.cpp
  src/http/byte_range.cpp
  src/http/oauth_form.cpp
  src/http/file_reply.cpp
  src/http/frame_guard.cpp
  src/http/request_stream.cpp
  src/http/connection_threads.cpp
  src/http/guarded_server.cpp
)

if(GTest_FOUND)
  add_executable(tavelo_public_limits_tests
    tests/service_process.cpp
    tests/test_postgres.cpp
    tests/store_data_client.cpp
    tests/public/deep_json_test.cpp
    tests/public/ranges_test.cpp
    tests/public/framing_test.cpp
    tests/public/slow_clients_test.cpp
    tests/public/oauth_form_test.cpp
  )
  target_compile_definitions(tavelo_public_limits_tests PRIVATE
    TAVELO_SERVICE_BIN="$<TARGET_FILE:tavelo-service>")
  target_include_directories(tavelo_public_limits_tests PRIVATE tests)
  target_link_libraries(tavelo_public_limits_tests PRIVATE tavelo_service_core GTest::gtest_main)
  add_dependencies(tavelo_public_limits_tests tavelo-service)
  # The limits hold before any storage is reached, so they run on SQLite only.
  gtest_discover_tests(tavelo_public_limits_tests PROPERTIES TIMEOUT 120)
endif()

if(TAVELO_FUZZ)
  add_subdirectory(fuzz)
endif()
