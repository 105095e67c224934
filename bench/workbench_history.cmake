# Long histories as the user feels them: every heavy step of the three price
# windows at 0.1, 1 and 4 million bars, first in a user's first session, then
# again at once, in the kernel's transparent huge-page mode of the moment
# (printed), the longest time the GUI thread left the windows unanswered in
# each (over 0.1 s fails the bench), on Xvfb with a clipboard probe from another
# process too, and the memory per bar; beside each run, in turns, numpy and
# scipy doing the same work twice in a fresh process (workbench_history_peer.py).
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(workbench_history_bench ${CMAKE_CURRENT_LIST_DIR}/workbench_history_bench.cpp)
target_link_libraries(workbench_history_bench PRIVATE orvel::workbench_forms Qt6::Test)
# The peer, numpy and scipy, each run in a fresh Python process.
target_compile_definitions(workbench_history_bench PRIVATE ORVEL_PYTHON="${ORVEL_PYTHON}"
  ORVEL_HISTORY_PEER="${CMAKE_CURRENT_LIST_DIR}/workbench_history_peer.py")
