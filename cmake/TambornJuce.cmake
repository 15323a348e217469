# JUCE's modules, compiled once into one static library with the switches the
# plug-in needs. Our libraries, the plug-in and the tests link it; its include
# folders are system folders for us, so JUCE's headers raise no warnings in our code.

# Debian builds JUCE against the system image and audio codec libraries, which its
# module targets do not declare.
pkg_check_modules(TAMBORN_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)

add_library(tamborn_juce STATIC)

target_link_libraries(tamborn_juce
    PRIVATE
        juce::juce_core
        juce::juce_data_structures
        juce::juce_events
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_opengl
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::TAMBORN_CODECS)

target_compile_definitions(tamborn_juce
    PUBLIC
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_STANDALONE_APPLICATION=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_PLUGINHOST_LV2=0
        JUCE_JACK=0)

set_target_properties(tamborn_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

# Re-export what the modules give privately, without re-adding their sources.
target_include_directories(tamborn_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:tamborn_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tamborn_juce INTERFACE
    $<TARGET_PROPERTY:tamborn_juce,COMPILE_DEFINITIONS>)
