# Warnings for the project's own targets (not for JUCE's module sources).
add_library(tamborn_warnings INTERFACE)
target_compile_options(tamborn_warnings INTERFACE -Wall -Wextra)
# The parser rounds through single precision; fused multiply-adds would change its results.
target_compile_options(tamborn_warnings INTERFACE -ffp-contract=off)
if(CMAKE_COMPILE_WARNING_AS_ERROR OR TAMBORN_WERROR)
    target_compile_options(tamborn_warnings INTERFACE -Werror)
endif()

# Applies the project's common settings to one of its own targets.
function(tamborn_configure_target target)
    target_link_libraries(${target} PRIVATE tamborn_warnings)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()
