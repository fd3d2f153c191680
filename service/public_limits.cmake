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
  target_sources(tavelo_service_tests PRIVATE
    tests/public/deep_json_test.cpp
    tests/public/ranges_test.cpp
    tests/public/framing_test.cpp
    tests/public/slow_clients_test.cpp
    tests/public/oauth_form_test.cpp
  )
  target_include_directories(tavelo_service_tests PRIVATE tests)
endif()

if(TAVELO_FUZZ)
  add_subdirectory(fuzz)
endif()
