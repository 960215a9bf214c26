# The captures of the screens in README.md are what the program shows now;
# when a screen changed, scripts/capture-screens makes them again.
bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/capture-screens" --check
