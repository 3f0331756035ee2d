# setup, Uninstall.exe and every library they link are built without C++ exceptions, RTTI or
# unwind tables (errors are returned values, common/Result.h; faults go to the program's
# last-resort report, common/FatalError.h), and without guards on function-local statics, as
# no function-local static is reached from two threads (the threads they start, setup's package
# load and the uninstaller's batch deletion, keep to code without them): each of these would
# bring the unwinder, the exception runtime or the thread library into the programs. Tests and
# tools keep the defaults.
function(brisomel_without_exceptions)
    foreach(target IN LISTS ARGN)
        if(TARGET ${target})
            target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:
                -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
                -fno-threadsafe-statics>)
        endif()
    endforeach()
endfunction()

brisomel_without_exceptions(
    common_core lean_runtime close_program_win
    package_format sha256_portable setup_startup_core setup_startup_win setup_controls_core setup_controls
    setup_engine_core setup_engine_win setup_wizard_core setup_wizard_win setup_app_win setup
    uninstall_core uninstall_win Uninstall)
