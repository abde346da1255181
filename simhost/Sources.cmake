# The stand-in host's sources that every build of it compiles, relative to simhost/: the Linux
# library, the MinGW objects of the Windows tier and the Microsoft-ABI tier's Orbiter.exe (a
# project of its own, which includes this file too).
set(simhost_common_sources
  Journal.cpp
  World.cpp
  Displays.cpp
  InputBox.cpp
  Host.cpp
  HostApi.cpp
  MfdBase.cpp
  GraphArithmetic.cpp)
