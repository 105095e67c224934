# Matrix products and the linear solver against bare OpenBLAS dgemm, zgemm and
# dgesv on one thread, the sides checked to agree and then timed in turns on
# one pinned core.
add_executable(matrix_bench ${CMAKE_CURRENT_LIST_DIR}/matrix_bench.cpp)
target_link_libraries(matrix_bench PRIVATE orvel::numeric ${ORVEL_OPENBLAS_LIBRARY})
