# The training run of the profile-guided build, run by the release build whenever a source changes:
# configures and builds the instrumented bench in TRAIN, runs its short workload there with the
# addresses fixed (the same sources give byte-identical records), and copies each record that changed
# into PROFILE, touching its stamp in PROFILE/stamps, so that only the units whose records changed are
# compiled again.
foreach(variable SOURCE TRAIN PROFILE COMPILER ARCH)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "pgo-train.cmake needs -D${variable}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "training run: ${ARGN} failed (${result})")
  endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE} -B ${TRAIN} -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${COMPILER} -DKELVO_ARCH=${ARCH} -DKELVO_TESTS=OFF
    -DKELVO_PGO=GENERATE -DKELVO_PGO_DIR=${TRAIN}/profile)
run(${CMAKE_COMMAND} --build ${TRAIN} --target bench)
file(REMOVE_RECURSE ${TRAIN}/profile)
execute_process(COMMAND setarch -R ${TRAIN}/bench --short OUTPUT_FILE ${TRAIN}/training.log RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "training run: bench --short failed (${result}), see ${TRAIN}/training.log")
endif()
file(GLOB records ${TRAIN}/profile/*.gcda)
file(MAKE_DIRECTORY ${PROFILE}/stamps)
foreach(record ${records})
  get_filename_component(name ${record} NAME)
  string(REPLACE "#" "_" stamp ${PROFILE}/stamps/${name}.stamp)
  set(changed TRUE)
  if(EXISTS ${PROFILE}/${name})
    file(SHA256 ${record} new_hash)
    file(SHA256 ${PROFILE}/${name} old_hash)
    if(new_hash STREQUAL old_hash)
      set(changed FALSE)
    endif()
  endif()
  if(changed)
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${record} ${PROFILE}/${name})
    file(TOUCH ${stamp})
  elseif(NOT EXISTS ${stamp})
    file(TOUCH ${stamp})
  endif()
endforeach()
