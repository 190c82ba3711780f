# One library per folder, each linking only the folders below it. The
# layers, bottom first; a folder may include its own headers and those of
# the folders listed for it, and scripts/layers.cmake fails the build on any
# other include (file:line). forms and worksheets are one layer: each may
# include the other.
set(ORVATA_LAYERS platform core storage display recio screens calc print manage forms worksheets graphic shell)
set(ORVATA_ALLOWED_platform platform)
set(ORVATA_ALLOWED_core core)
set(ORVATA_ALLOWED_storage storage platform)
set(ORVATA_ALLOWED_display display storage core platform)
set(ORVATA_ALLOWED_recio recio display storage core platform)
set(ORVATA_ALLOWED_screens screens recio display storage core platform)
set(ORVATA_ALLOWED_calc calc screens recio display storage core platform)
set(ORVATA_ALLOWED_print print calc screens recio display storage core platform)
set(ORVATA_ALLOWED_manage manage print calc screens recio display storage core platform)
set(ORVATA_ALLOWED_forms forms worksheets manage print calc screens recio display storage core platform)
set(ORVATA_ALLOWED_worksheets ${ORVATA_ALLOWED_forms})
set(ORVATA_ALLOWED_graphic graphic print calc screens recio display storage core platform)
set(ORVATA_ALLOWED_shell ${ORVATA_LAYERS})
# Build-time tools may use the data-format headers of these folders.
set(ORVATA_ALLOWED_tools tools print screens storage core platform)
