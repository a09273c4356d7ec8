# Extra build lines for the JNI bridge test in tests/host: it starts a JVM in-process, so it needs the
# stand-in host activity compiled by javac, libjvm, the JNI library linked whole (nothing in the test
# refers to its exported functions by name), and those functions exported so the JVM can find them.
if(TARGET qp_jni AND TARGET tests_host)
  set(Java_JAVAC_EXECUTABLE ${QP_JAVA_HOME}/bin/javac CACHE FILEPATH "javac of the JDK in QP_JAVA_HOME")
  find_package(Java 17 REQUIRED COMPONENTS Development)

  file(GLOB_RECURSE host_java CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/host/java/*.java)
  set(host_classes ${CMAKE_CURRENT_BINARY_DIR}/host_java_classes)
  set(host_stamp ${host_classes}/jp/vornk/quimbelpuzzle/MainActivity.class)
  add_custom_command(OUTPUT ${host_stamp}
    COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${host_classes} ${host_java}
    DEPENDS ${host_java} COMMENT "Compiling the stand-in host activity")
  add_custom_target(tests_host_java DEPENDS ${host_stamp})
  add_dependencies(tests_host tests_host_java)

  target_link_libraries(tests_host PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,qp_jni>" ${JAVA_JVM_LIBRARY})
  set_target_properties(tests_host PROPERTIES ENABLE_EXPORTS ON)
  target_compile_definitions(tests_host PRIVATE QP_TEST_JAVA_CLASSES="${host_classes}")
endif()

# The desktop backend's tests open windows (on a private Xvfb they start themselves, so they need no
# display and run in parallel) and play sound through SDL's dummy driver: they link the desktop backend.
if(TARGET tests_desktop AND TARGET qp_engine_desktop)
  target_link_libraries(tests_desktop PRIVATE qp_engine_desktop)
endif()

# The content tests install the data scripts the content compiler wrote into this build's assets, and
# read the list of requested message keys with the stage tools' reader.
if(TARGET tests_content)
  target_link_libraries(tests_content PRIVATE qp_stagelib)
  if(TARGET content)
    add_dependencies(tests_content content)
  endif()
endif()

# The game executable as a player starts it (mistyped options, two games on one data folder, the data tool
# on a folder in use, a database that cannot be written).
if(TARGET quimbel-puzzle)
  set(data_tool "")
  if(TARGET quimbel-data)
    set(data_tool $<TARGET_FILE:quimbel-data>)
  endif()
  add_test(NAME GameCommandLine
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app/command_line.sh $<TARGET_FILE:quimbel-puzzle> ${data_tool})
  set_tests_properties(GameCommandLine PROPERTIES TIMEOUT 120)
endif()

# The puzzle screen's layout test measures the shipped stages with the built pictures against the stage
# tools' layout limit.
if(TARGET tests_play)
  target_link_libraries(tests_play PRIVATE qp_stagelib)
  foreach(dep content assets)
    if(TARGET ${dep})
      add_dependencies(tests_play ${dep})
    endif()
  endforeach()
endif()

# quimbel-stage solve: a search stopped by its state limit says so in the JSON and exits 3, apart from
# an unsolvable stage (1) and a solved one (0).
if(TARGET quimbel-stage)
  add_test(NAME quimbel_stage.SolveReportsGivingUp
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:quimbel-stage>
            -DSTAGE=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/content/1.0.1/stages/tutorial.stage
            -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/solve_gave_up.cmake)
endif()

# quimbel-journey --stop-after: the progress up to one stage, which the screenshot tour plays from.
if(TARGET quimbel-journey)
  add_test(NAME quimbel_journey.StopsAfterAStage
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:quimbel-journey>
            -DDATA=${CMAKE_CURRENT_BINARY_DIR}/journey_stop_after
            -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/journey_stop_after.cmake)
  set_tests_properties(quimbel_journey.StopsAfterAStage PROPERTIES TIMEOUT 300)
endif()
