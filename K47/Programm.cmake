# The program: start-up, data module, settings, ETS callbacks, private messages, lifecycle, main window and the executable K47.
# Sources append to K47_LIB_SOURCES (headless) or K47_VIEW_SOURCES (Qt);
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.
list(APPEND K47_LIB_SOURCES
  Source/Zeitgeber.cpp Source/DaMo.cpp Source/Sprmavurecobaseb.cpp Source/Sprachtabellen.cpp
  Source/Sprfehleranzeige.cpp Source/Sprmavurecok472.cpp Source/Sprmavumodults.cpp Source/Sprmavurtrfktk472.cpp
  Source/Sprmavuszfktk472.cpp Source/Sprmavustrfktk472.cpp Source/Sprcheckga.cpp
  Source/FormMainKern.cpp Source/main_kom.cpp Source/MainDispatch.cpp Source/MainRegData.cpp
  Source/MainLifecycle.cpp Source/MainEtsId.cpp Source/MainKopieren.cpp Source/MainOptionen.cpp)
list(APPEND K47_VIEW_SOURCES Source/FormMain.cpp Source/FormMain.h Source/QtDienste.cpp)

macro(k47_programm_targets)
  # The version text of the program file.
  target_compile_definitions(K47Lib PRIVATE K47_PROGRAMM_VERSION="1.0.0.0")

  add_executable(K47 Source/main.cpp)
  target_link_libraries(K47 PRIVATE K47View)
  set_target_properties(K47 PROPERTIES AUTOMOC ON)

  k47_test(K47ProgrammTests SOURCES Tests/ProgrammDispatchTest.cpp Tests/ProgrammRegDataTest.cpp
    Tests/ProgrammKernTest.cpp LINKS K47Lib)

  k47_test(K47ProgrammEtsHostTests SOURCES Tests/ProgrammEtsHostTest.cpp LINKS K47Lib)
  target_compile_definitions(K47ProgrammEtsHostTests PRIVATE
    ETSHOST_BIN="$<TARGET_FILE:etshost>" K47_BIN="$<TARGET_FILE:K47>")
  add_dependencies(K47ProgrammEtsHostTests K47 etshost)

  k47_test(K47FormMainTests SOURCES Tests/FormMainTest.cpp LINKS K47View Qt6::Test)
endmacro()
