# How long a long step's work runs once it has been told to stop, over 16 M
# bars: the spectrum window's update stage by stage, a comparison row's output
# block by block, a row's design stopped in its course, and the history file
# and quote CSV readers stopped at points spread over a read, on an idle core
# and on one shared with three busy threads, beside how long the history's
# columns take to fault in in one go.
add_executable(workbench_stops_bench ${CMAKE_CURRENT_LIST_DIR}/workbench_stops_bench.cpp)
target_link_libraries(workbench_stops_bench PRIVATE orvel::workbench_logic orvel::analysis_ui)
