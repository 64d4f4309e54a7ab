# The end-to-end scripts, registered once for each build (tests/e2e/CMakeLists.txt): the Linux
# program runs natively, the Windows program under Wine, the web build's page in headless Chromium
# (the harness's launcher switch, harness/launchers.py). Each script starts its own Xvfb and
# openbox on a free display (or its own browser), runs the real program and drives it through
# real input (see the package harness/, which the desktop tests share). A script exits with 77 when it could only skip (outside CI); under CI=true a skip
# fails.
set(FOKARIUM_E2E_SCRIPTS
    Window test_window.py
    Cover test_cover.py
    Grid test_grid.py
    Pictures test_pictures.py
    Monkey test_monkey.py
    Cells test_cells.py
    Focus test_focus.py
    Controls test_controls.py
    CoverScreen test_cover_screen.py)

# These look at the clock, the animation, the caret or the ink weight while the program runs: they
# get the screen and the machine to themselves, away from the fuzz run and each other.
set(FOKARIUM_E2E_QUIET Cover Pictures Monkey Cells Focus Controls CoverScreen)

# fokarium_e2e_tests(<test name prefix> <launcher: native, wine or web> <label>)
# The program is the build's executable, or what the platform names (FOKARIUM_E2E_PROGRAM: the
# web build's page).
function(fokarium_e2e_tests prefix launcher label)
    set(scripts ${FOKARIUM_E2E_SCRIPTS})
    set(folder ${PROJECT_SOURCE_DIR}/tests/e2e)
    if(DEFINED FOKARIUM_E2E_PROGRAM)
        set(program ${FOKARIUM_E2E_PROGRAM})
    else()
        set(program $<TARGET_FILE:fokarium>)
    endif()
    while(scripts)
        list(POP_FRONT scripts name script)
        add_test(NAME ${prefix}.${name}
                 COMMAND /usr/bin/python3 ${folder}/${script} --launcher ${launcher} ${program})
        set_tests_properties(${prefix}.${name} PROPERTIES TIMEOUT 600 LABELS "${label}"
                             SKIP_RETURN_CODE 77)
        if(FOKARIUM_TEST_ENVIRONMENT)
            set_property(TEST ${prefix}.${name} APPEND PROPERTY ENVIRONMENT
                         ${FOKARIUM_TEST_ENVIRONMENT})
        endif()
        if(name IN_LIST FOKARIUM_E2E_QUIET)
            set_tests_properties(${prefix}.${name} PROPERTIES RESOURCE_LOCK quiet_machine)
        endif()
    endwhile()
    # 2,000 random events from the fixed seed, and the first 700 again from it (the same states
    # must come back); the README gives the command for a longer run.
    set_property(TEST ${prefix}.Monkey APPEND PROPERTY ENVIRONMENT FOKARIUM_MONKEY_EVENTS=2000)
    set_tests_properties(${prefix}.Monkey PROPERTIES TIMEOUT 1800)
endfunction()
