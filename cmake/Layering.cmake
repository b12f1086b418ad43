# `layering_check` fails when a file includes a folder above its own layer, or when a GUI
# file is compiled into the core (scripts/check_layering.py says which file and line).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
    add_test(NAME layering_check
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_layering.py ${PROJECT_SOURCE_DIR}/src)
    add_test(NAME layering_check_rules
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_layering.py --self-test)
endif()
