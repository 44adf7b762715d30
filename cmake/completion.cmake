# Shell completion for vemo: the built program writes its own scripts from its command line
# definition (`vemo --completion bash|zsh`), so every subcommand and option is offered. They
# are installed where bash-completion and zsh look: share/bash-completion/completions/vemo and
# VEMO32R_ZSH_COMPLETION_DIR/_vemo (zsh's site-functions; Debian packages use
# share/zsh/vendor-completions).
if(NOT TARGET vemo)
  return()
endif()
set(VEMO32R_ZSH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/zsh/site-functions" CACHE STRING
  "Where the zsh completion function _vemo is installed, relative to the prefix")
set(completion_dir ${CMAKE_CURRENT_BINARY_DIR}/completion)
add_custom_command(
  OUTPUT ${completion_dir}/vemo ${completion_dir}/_vemo
  COMMAND ${CMAKE_COMMAND} -E make_directory ${completion_dir}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vemo> -DSHELL=bash
    -DOUTPUT=${completion_dir}/vemo -P ${CMAKE_CURRENT_LIST_DIR}/write_completion.cmake
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vemo> -DSHELL=zsh
    -DOUTPUT=${completion_dir}/_vemo -P ${CMAKE_CURRENT_LIST_DIR}/write_completion.cmake
  DEPENDS vemo ${CMAKE_CURRENT_LIST_DIR}/write_completion.cmake
  COMMENT "Writing the shell completion of vemo" VERBATIM)
add_custom_target(vemo_completion ALL DEPENDS ${completion_dir}/vemo ${completion_dir}/_vemo)
install(FILES ${completion_dir}/vemo DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${completion_dir}/_vemo DESTINATION ${VEMO32R_ZSH_COMPLETION_DIR})

# The end-to-end tests complete command lines with both scripts, compare the man page with the
# options of every subcommand, and run the examples of --help on the samples.
if(TARGET test_vemo)
  target_compile_definitions(test_vemo PRIVATE
    VEMO_BASH_COMPLETION="${completion_dir}/vemo" VEMO_ZSH_COMPLETION="${completion_dir}/_vemo"
    VEMO_MAN_PAGE="${PROJECT_BINARY_DIR}/man/vemo.1"
    VEMO_SAMPLE_DESCRIPTIONS="${PROJECT_SOURCE_DIR}/samples")
  add_dependencies(test_vemo vemo_completion)
endif()
