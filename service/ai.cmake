# The AI assistant's provider gateway: POST /ai-chat, the outbound address check and the three
# provider API formats; the review and saving of the records it proposes; the chat history kept
# per user and store.
target_sources(tavelo_service_core PRIVATE
  src/ai/address_check.cpp
  src/ai/base_url.cpp
  src/ai/event_lines.cpp
  src/ai/provider_format.cpp
  src/ai/provider_client.cpp
  src/ai/outbound_settings.cpp
  src/ai/store_digest.cpp
  src/ai/answer_charts.cpp
  src/ai/answer_text.cpp
  src/ai/draft_values.cpp
  src/ai/answer_drafts.cpp
  src/ai/draft_records.cpp
  src/ai/chat_session.cpp
  src/http/ai_chat_request.cpp
  src/http/ai_chat_routes.cpp
  src/http/ai_draft_routes.cpp
  src/ai/history_messages.cpp
  src/db/schema_ai_history.cpp
  src/db/ai_history_store.cpp
  src/http/ai_history_routes.cpp
)

if(GTest_FOUND)
  add_executable(tavelo_ai_tests
    tests/service_process.cpp
    tests/test_postgres.cpp
    tests/store_data_client.cpp
    tests/ai/address_check_test.cpp
    tests/ai/fake_provider.cpp
    tests/ai/chat_stream.cpp
    tests/ai/ai_chat_test.cpp
    tests/ai/outbound_guard_test.cpp
    tests/ai/ai_drafts_test.cpp
    tests/ai/ai_history_test.cpp
  )
  target_compile_definitions(tavelo_ai_tests PRIVATE
    TAVELO_SERVICE_BIN="$<TARGET_FILE:tavelo-service>")
  target_include_directories(tavelo_ai_tests PRIVATE tests)
  target_link_libraries(tavelo_ai_tests PRIVATE tavelo_service_core GTest::gtest_main)
  add_dependencies(tavelo_ai_tests tavelo-service)
  gtest_discover_tests(tavelo_ai_tests PROPERTIES TIMEOUT 120)
endif()
