# What every service instance on one database shares: sign-in limits and social sign-ins in
# progress.
target_sources(tavelo_service_core PRIVATE
  src/db/schema_shared_state.cpp
  src/db/sign_in_attempts_store.cpp
  src/db/social_sign_ins_store.cpp
)

if(GTest_FOUND)
  target_sources(tavelo_service_tests PRIVATE
    tests/social_sign_in_client.cpp
    tests/shared_sign_in_test.cpp
    tests/shared_state_store_test.cpp
  )
endif()
