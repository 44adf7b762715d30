# ThreadSanitizer build: every target compiled and linked with -fsanitize=thread, for the
# thread test (scripts/ci-threads.sh builds it with clang).
option(VEMO32R_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(VEMO32R_SANITIZE_THREAD)
  if(VEMO32R_SANITIZE)
    message(FATAL_ERROR "VEMO32R_SANITIZE_THREAD and VEMO32R_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
