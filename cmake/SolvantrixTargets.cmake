# The one shared library: every subsystem's sources and the JUCE modules, compiled once and linked by
# the standalone application, both plug-ins and the tests.

juce_add_plugin(Solvantrix
    PRODUCT_NAME "SOLVANTRIX"
    COMPANY_NAME "ORMIVALENTRAXUS"
    BUNDLE_ID "com.ormivalentraxus.solvantrix"
    VERSION 1.1.0
    PLUGIN_MANUFACTURER_CODE Ormv
    PLUGIN_CODE Slvx
    FORMATS Standalone VST3
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB_RECURSE SOLVANTRIX_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/core/*.cpp
    ${PROJECT_SOURCE_DIR}/engine/*.cpp
    ${PROJECT_SOURCE_DIR}/effects/*.cpp
    ${PROJECT_SOURCE_DIR}/presets/*.cpp
    ${PROJECT_SOURCE_DIR}/ui/*.cpp)
target_sources(Solvantrix PRIVATE ${SOLVANTRIX_SOURCES})

# Everything that links the library (tests, benchmarks, the CLAP layer) includes our headers from the
# repository root and JUCE's by module; the JUCE modules themselves are compiled here only.
target_include_directories(Solvantrix PUBLIC ${PROJECT_SOURCE_DIR}
    INTERFACE $<TARGET_PROPERTY:juce::juce_core,INTERFACE_INCLUDE_DIRECTORIES>)

target_compile_definitions(Solvantrix
    PUBLIC
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_MP3AUDIOFORMAT=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        # Lets the tests load the built VST3 bundle through JUCE's own host code.
        JUCE_PLUGINHOST_VST3=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

# The standalone's device manager also offers JACK (loaded at run time; ALSA stays first and the
# default). Only the device module needs the switch, so nothing else is rebuilt for it.
set_source_files_properties(${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp
    PROPERTIES COMPILE_DEFINITIONS JUCE_JACK=1)

# Debian's JUCE 7.0.5 decodes its built-in mouse cursors with a GIF loader that indexes its table at -2:
# a fault of that JUCE, not ours. Its graphics module keeps AddressSanitizer but not the bounds check,
# so the sanitizer run of the editor tests can show those cursors.
if(SOLVANTRIX_SANITIZE)
    set_source_files_properties(${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp
        PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
endif()

if(EXISTS ${PROJECT_SOURCE_DIR}/resources/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/resources ${CMAKE_BINARY_DIR}/resources)
    target_link_libraries(Solvantrix PUBLIC SolvantrixResources SolvantrixFonts)
endif()

target_link_libraries(Solvantrix
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_plugin_client
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        PkgConfig::CODECS
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

