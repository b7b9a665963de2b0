# The fixed rates window (Qt), over the Qt-free fixed_rates_edit of eevault_tables_logic.
if(EEVAULT_BUILD_GUI)
  add_library(eevault_rates_window STATIC
    rates_window.cpp
    rates_window.h
  )
  target_link_libraries(eevault_rates_window PUBLIC eevault_tables_logic eevault_platform Qt6::Widgets eevault_options)
endif()
