# Long histories in the three windows that show candles: File > Open in the
# generator, its first "Сравнить >>" and the spectrum window's Open, at 0.1, 1
# and 4 million bars, with the resident memory they leave per bar.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(workbench_history_bench ${CMAKE_CURRENT_LIST_DIR}/workbench_history_bench.cpp)
target_link_libraries(workbench_history_bench PRIVATE orvel::workbench_forms Qt6::Test)
