# The Win32 and OpenGL 1.1 API that app/, window/ and render/ are written
# against: the real one on Windows, our own layer (platform/) elsewhere.
include_guard(GLOBAL)

add_library(ondrel_win32_api INTERFACE)
if(WIN32)
  target_link_libraries(ondrel_win32_api INTERFACE opengl32 gdi32 user32 kernel32)
elseif(EMSCRIPTEN)
  # Our OpenGL subset over WebGL is part of the layer.
  target_link_libraries(ondrel_win32_api INTERFACE ondrel_platform)
else()
  find_package(OpenGL REQUIRED COMPONENTS OpenGL GLOBAL)
  target_link_libraries(ondrel_win32_api INTERFACE ondrel_platform OpenGL::OpenGL)
endif()
