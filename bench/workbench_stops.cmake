# How long a long step's work runs between two looks at its stop over 16 M
# bars: the spectrum window's update stage by stage, a comparison row's
# output block by block, and a row's design stopped in its course.
add_executable(workbench_stops_bench ${CMAKE_CURRENT_LIST_DIR}/workbench_stops_bench.cpp)
target_link_libraries(workbench_stops_bench PRIVATE orvel::workbench_logic orvel::analysis_ui)
