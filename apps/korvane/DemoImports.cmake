# The demo catalogue's table files: table|file|flags..., one import each, in this order.
set(KORVANE_DEMO_IMPORTS
)
