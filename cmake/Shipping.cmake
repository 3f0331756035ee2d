# The programs we ship. Their Windows builds, i686 and x86_64, are stripped of their symbol
# tables; the tests' own programs keep theirs for readable crash reports.
set(BRISOMEL_SHIPPED_PROGRAMS setup Brisomel Uninstall packsetup)
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    foreach(program IN LISTS BRISOMEL_SHIPPED_PROGRAMS)
        if(TARGET ${program})
            target_link_options(${program} PRIVATE -s)
        endif()
    endforeach()
endif()
