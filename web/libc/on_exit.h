// glibc's on_exit(), declared for the web build of the headless runner (web/libc/on_exit.cpp).
#pragma once

#ifdef __cplusplus
extern "C"
#endif
    int on_exit(void (*function)(int, void *), void *argument);
