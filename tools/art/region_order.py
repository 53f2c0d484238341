"""The trades that bring a region's leading colours to stated counts now
live in colour_trades.py; this name stays for the scripts that still
import them from here."""
from .colour_trades import lead_targets, leads, ranked, trade_to_counts  # noqa: F401
