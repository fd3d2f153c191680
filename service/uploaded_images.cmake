# Uploaded images kept in the database, and the import of those earlier versions kept as files.
target_sources(tavelo_service_core PRIVATE
  src/db/schema_uploaded_images.cpp
  src/db/uploaded_images_store.cpp
  src/http/uploads_import.cpp
)

if(GTest_FOUND)
  target_sources(tavelo_service_tests PRIVATE
    tests/uploaded_images_test.cpp
  )
endif()
