# Cross build for one ARM family of tools/arm/families (HANDSET_ARM_FAMILY, which its preset
# sets) on a Debian 12 system with that family's multiarch Qt (see tools/arm/chroot). Qt's
# build-time tools (moc, rcc, uic) are the host's; programs of the build that run during the
# build (the icon baker) and the tests run under qemu emulating the family's processor.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HANDSET_ARM_FAMILY)
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../tools/arm/families" family_line
  REGEX "^${HANDSET_ARM_FAMILY} ")
if(NOT HANDSET_ARM_FAMILY OR NOT family_line)
  message(FATAL_ERROR "No ARM family '${HANDSET_ARM_FAMILY}' in tools/arm/families")
endif()
separate_arguments(family_line)
list(GET family_line 1 triplet)
list(GET family_line 2 qemu_cpu)
list(GET family_line 3 machine)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${machine})
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)

set(QT_HOST_PATH /usr)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-arm-static -cpu ${qemu_cpu} -L /)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# GCC notes every function whose argument passing changed in GCC 7.1 on ARM; the whole suite
# and its libraries come from one compiler, so the note says nothing here.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
