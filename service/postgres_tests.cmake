# The service suite a second time on PostgreSQL: every test that starts a service process runs
# again as postgres.<name> against a throw-away cluster that ctest starts before the first of
# them and removes after the last. The tests find the cluster's URL in a file because its port
# is chosen when it starts.
if(NOT GTest_FOUND)
  return()
endif()

set(TAVELO_TEST_CLUSTER "${CMAKE_CURRENT_BINARY_DIR}/postgres-test-cluster")
set(TAVELO_CLUSTER_SCRIPT "${CMAKE_SOURCE_DIR}/scripts/postgres_cluster.sh")
add_test(NAME postgres.cluster.start COMMAND "${TAVELO_CLUSTER_SCRIPT}" start "${TAVELO_TEST_CLUSTER}")
set_tests_properties(postgres.cluster.start PROPERTIES FIXTURES_SETUP postgres_cluster TIMEOUT 180)
add_test(NAME postgres.cluster.stop COMMAND "${TAVELO_CLUSTER_SCRIPT}" stop "${TAVELO_TEST_CLUSTER}")
set_tests_properties(postgres.cluster.stop PROPERTIES FIXTURES_CLEANUP postgres_cluster TIMEOUT 120)

# Registers the tests of `target` on PostgreSQL; `filter` leaves out those that never start a
# service (they test SQLite itself or pure modules and gain nothing from a second run).
function(tavelo_postgres_tests target filter)
  set(args TEST_PREFIX "postgres.")
  if(filter)
    list(APPEND args TEST_FILTER "${filter}")
  endif()
  gtest_discover_tests(${target} ${args}
    PROPERTIES TIMEOUT 180
      ENVIRONMENT "TAVELO_TEST_POSTGRES=${TAVELO_TEST_CLUSTER}/url"
      FIXTURES_REQUIRED postgres_cluster)
endfunction()

# The PostgreSQL backend itself, against the cluster.
add_executable(tavelo_postgres_tests
  tests/test_postgres.cpp
  tests/postgres_database_test.cpp
  tests/postgres_round_trips_test.cpp
)
target_include_directories(tavelo_postgres_tests PRIVATE tests)
target_link_libraries(tavelo_postgres_tests PRIVATE tavelo_service_core GTest::gtest_main)
tavelo_postgres_tests(tavelo_postgres_tests "")

tavelo_postgres_tests(tavelo_service_tests
  "-Storage.*:SocketOptions.*:Settings.*:PricingVectors.*:GoogleIdToken.*")
tavelo_postgres_tests(tavelo_records_sync_tests "")
tavelo_postgres_tests(tavelo_ai_tests "-*HostCheck.*:*BaseUrlParse.*")
tavelo_postgres_tests(tavelo_ai_connect_tests "")
