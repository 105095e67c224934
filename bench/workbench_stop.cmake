# How soon the history readers end once a Cancel asks them to stop: a 16 M-bar
# history file and a 4 M-row quote CSV file read as a File > Open reads them,
# the stop asked at points spread over the read, on an idle core and on one
# shared with three busy threads; beside it, how long the history's columns
# take to fault in in one go.
add_executable(workbench_stop_bench ${CMAKE_CURRENT_LIST_DIR}/workbench_stop_bench.cpp)
target_link_libraries(workbench_stop_bench PRIVATE orvel::workbench_logic)
