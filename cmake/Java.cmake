# Debian's JDK, whatever other JDK the machine carries: its javac builds our Java sources, its jni.h and
# libjvm serve the native ad bridge. libjvm is loaded only when the game starts a Java VM.
foreach(home /usr/lib/jvm/default-java /usr/lib/jvm/java-17-openjdk-amd64)
  if(EXISTS ${home}/include/jni.h)
    set(MATCHFALL_JDK ${home})
    break()
  endif()
endforeach()
if(NOT MATCHFALL_JDK)
  message(FATAL_ERROR "Debian's JDK is missing (package default-jdk-headless): run scripts/install-deps.sh")
endif()
# Pinned before the finds, which would otherwise take the first JDK on the path.
set(JAVA_HOME ${MATCHFALL_JDK})
set(ENV{JAVA_HOME} ${MATCHFALL_JDK})
set(Java_JAVA_EXECUTABLE ${MATCHFALL_JDK}/bin/java CACHE FILEPATH "")
set(Java_JAVAC_EXECUTABLE ${MATCHFALL_JDK}/bin/javac CACHE FILEPATH "")
set(Java_JAR_EXECUTABLE ${MATCHFALL_JDK}/bin/jar CACHE FILEPATH "")
find_package(Java 17 REQUIRED COMPONENTS Development)
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)
file(REAL_PATH ${MATCHFALL_JDK} jdk_real)
file(REAL_PATH ${JAVA_JVM_LIBRARY} jvm_real)
if(NOT jvm_real MATCHES "^${jdk_real}/")
  message(FATAL_ERROR "libjvm was found outside Debian's JDK ${jdk_real}: ${JAVA_JVM_LIBRARY}")
endif()
set(CMAKE_JAVA_COMPILE_FLAGS --release 11 -encoding UTF-8 -Xlint:all -Werror)

# jni.h without linking libjvm.
add_library(jni_headers INTERFACE)
target_include_directories(jni_headers INTERFACE ${JNI_INCLUDE_DIRS})

# java_class_bytes(out.cpp source.java class-path-in-package symbol): compiles one Java class and writes
# its bytes as a C++ array named symbol in namespace engine.
function(java_class_bytes out source class symbol)
  set(classes ${CMAKE_CURRENT_BINARY_DIR}/java-classes/${symbol})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}
    COMMAND ${Java_JAVAC_EXECUTABLE} ${CMAKE_JAVA_COMPILE_FLAGS} -d ${classes} ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${classes}/${class}.class -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
    COMMENT "Compiling ${class}.java into ${out}")
endfunction()
