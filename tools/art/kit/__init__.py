"""The shared painting kit: canvas, BGR555 colours, colour rules, grain, solvers, where pictures live."""
