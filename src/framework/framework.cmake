# Extra recipe of unpark_framework (included by src/CMakeLists.txt).

# The save helpers' AES-256-CBC and PBKDF2-HMAC-SHA1 come from OpenSSL's libcrypto; the
# browser build leaves those helpers out and links nothing.
if(NOT EMSCRIPTEN)
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
  target_link_libraries(unpark_framework PUBLIC OpenSSL::Crypto)
endif()
