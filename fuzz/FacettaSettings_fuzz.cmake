# facetta_core needs the globals of tq_fuzz_support, so that comes after it on the line.
target_link_libraries(${name} PRIVATE facetta_core tq_fuzz_support)
