# The presenter that shows nothing and keeps the last frame (implements d3d8/presenter.h).
list(APPEND KV_NULL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/null_presenter.cpp)
list(APPEND KV_NULL_LIBS kv_d3d8)
