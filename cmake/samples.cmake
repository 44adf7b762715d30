# The sample resource files: the descriptions in samples/ (JSON, as `vemo show --json` prints
# them) built with `vemo build` into samples/ of the build tree, keeping their folders; the
# profiles name their members' types from the standard type file (--types). No
# catalog is made here: it is made where the samples are used (scripts/run-sample.sh), so a
# copied sample folder never reads the build tree.
if(TARGET vemo)
  set(sample_source ${CMAKE_CURRENT_SOURCE_DIR}/samples)
  file(GLOB_RECURSE sample_descriptions CONFIGURE_DEPENDS RELATIVE ${sample_source}
    ${sample_source}/*.json)
  set(sample_files)
  foreach(description IN LISTS sample_descriptions)
    string(REGEX REPLACE "\\.json$" "" name ${description})
    set(file ${CMAKE_CURRENT_BINARY_DIR}/samples/${name})
    get_filename_component(folder ${file} DIRECTORY)
    add_custom_command(OUTPUT ${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND vemo build ${sample_source}/${description} -o ${file}
              --types ${sample_source}/STANDARD.TYP.json
      DEPENDS vemo ${sample_source}/${description} ${sample_source}/STANDARD.TYP.json
      COMMENT "Building sample ${name}" VERBATIM)
    list(APPEND sample_files ${file})
  endforeach()
  add_custom_target(samples ALL DEPENDS ${sample_files})
endif()

# The end-to-end tests of vemo show and vemo build run the built program on these samples.
if(TARGET test_vemo AND TARGET vemo)
  target_compile_definitions(test_vemo PRIVATE VEMO_SAMPLES="${CMAKE_CURRENT_BINARY_DIR}/samples")
  add_dependencies(test_vemo samples)
endif()
