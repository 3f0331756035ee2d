# The programs we ship. Their Windows builds, i686 and x86_64, are stripped of their symbol
# tables; the tests' own programs keep theirs for readable crash reports.
set(BRISOMEL_SHIPPED_PROGRAMS setup Brisomel Uninstall packsetup)
# The programs alone, without tests or benchmarks: what the main job needs of each tree
# (scripts/build.sh --programs).
add_custom_target(programs)
foreach(program IN LISTS BRISOMEL_SHIPPED_PROGRAMS)
    if(TARGET ${program})
        add_dependencies(programs ${program})
        if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
            target_link_options(${program} PRIVATE -s)
        endif()
    endif()
endforeach()
