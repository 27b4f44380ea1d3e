# The About window: its layout and keys, the system-information launch, and the desktop
# parts behind it (registry stand-in and launcher).
quertix_test(tst_about tst_about.cpp)
quertix_test(tst_about_escritorio tst_about_escritorio.cpp)
