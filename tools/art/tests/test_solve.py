"""The colour solvers: the shared core keeps its promises (the schedule's
ends, the Metropolis rule drawing only for a worse move, ranked fills in
order), and each solver meets small counts it is built for without
breaking what it must keep (a group's multiset, linked cells, fixed cells),
the same on every run."""
import random
import unittest

from ..kit.pixart import Canvas
from ..kit.solve import (Anneal, ColourAnneal, CountFit, LinkedFit, SwapFit, TermFit, cooling, falling,
                    fit_counts, metropolis, metropolis_base, metropolis_tie, out_of, rank_assign, schedule,
                    square_cooling, squared_out, trade_counts)

RED, GREEN, BLUE, GREY = 0x001f, 0x03e0, 0x7c00, 0x4210


def accept_draws(d, t):
    """(kept, how many numbers the rule drew) for a change of cost d."""
    an = Anneal(seed=1)
    draws = []
    real = an.rng.random
    an.rng.random = lambda: draws.append(1) or real()
    return an.accept(d, t), len(draws)


class Core(unittest.TestCase):
    def test_range_distance(self):
        cases = [(5, 3, 7, 0), (3, 3, 7, 0), (7, 3, 7, 0), (1, 3, 7, 2), (10, 3, 7, 3), (2.5, 3, 3, 0.5)]
        for v, lo, hi, want in cases:
            with self.subTest(v=v, lo=lo, hi=hi):
                self.assertEqual(out_of(v, lo, hi), want)
                self.assertEqual(squared_out(v, lo, hi, 2.0), 2.0 * want * want)

    def test_schedule_falls_from_t0_to_t1(self):
        steps = list(schedule(5, 4.0, 0.25))
        self.assertEqual([it for it, _ in steps], [0, 1, 2, 3, 4])
        temps = [t for _, t in steps]
        self.assertEqual(temps[0], 4.0)
        self.assertAlmostEqual(temps[-1], 0.25)
        self.assertTrue(all(a > b for a, b in zip(temps, temps[1:])))
        self.assertEqual([t for _, t in schedule(1, 3.0, 0.1)], [3.0])

    def test_metropolis_draws_only_for_a_worse_move(self):
        self.assertEqual(accept_draws(-1.0, 1.0), (True, 0))
        self.assertEqual(accept_draws(0.0, 1.0), (True, 0))
        kept, draws = accept_draws(1e9, 1.0)
        self.assertEqual((kept, draws), (False, 1))


class RankedFills(unittest.TestCase):
    def test_darkest_colour_to_darkest_tone_ties_top_left_first(self):
        cv = Canvas(3, 2)
        tones = {(0, 0): 0.0, (1, 0): 0.0, (2, 0): 1.0, (0, 1): 0.0, (1, 1): 2.0, (2, 1): 1.0}
        fit_counts(cv, tones, [(0x7fff, 2), (0x0421, 3), (0x4210, 1)])
        self.assertEqual(cv.px, {(0, 0): 0x0421, (1, 0): 0x0421, (0, 1): 0x0421,
                                 (2, 0): 0x4210, (2, 1): 0x7fff, (1, 1): 0x7fff})

    def test_counts_that_miss_the_cells_are_refused(self):
        with self.assertRaises(ValueError):
            fit_counts(Canvas(2, 1), {(0, 0): 0.0, (1, 0): 1.0}, [(RED, 3)])

    def test_rank_assign_keeps_the_multiset(self):
        cells = [(x, 0) for x in range(6)]
        got = rank_assign(cells, lambda c: -c[0], [3, 1, 2, 1, 3, 2], lambda v: v)
        self.assertEqual(got, {(5, 0): 1, (4, 0): 1, (3, 0): 2, (2, 0): 2, (1, 0): 3, (0, 0): 3})

    def test_trades_land_on_the_count_and_keep_every_colour_count(self):
        px = {(x, 0): RED for x in range(5)}
        px.update({(x, 1): GREEN for x in range(2)})
        px.update({(x, 2): BLUE for x in range(9)})
        have = trade_counts(px, [[RED, GREEN, BLUE]], lambda c: c == RED, 9)
        self.assertEqual(have, 9)
        self.assertEqual(sorted(sum(1 for v in px.values() if v == c) for c in (RED, GREEN, BLUE)), [2, 5, 9])
        # no trade reaches 4: the count stays
        self.assertEqual(trade_counts(px, [[RED, GREEN, BLUE]], lambda c: c == RED, 4), 5)


def swap_problem(seed):
    cells = [(x, y) for y in range(6) for x in range(6)]
    start = {c: (RED if i < 12 else GREEN if i < 24 else BLUE) for i, c in enumerate(cells)}
    fit = SwapFit(start, [cells], allowed=lambda cell, c: not (cell[1] == 0 and c == BLUE), seed=seed)
    for y in range(6):
        fit.add_sum([(x, y) for x in range(6)], lambda c: c == RED, 2, 2)
    fit.run(20000, t0=2.0, t1=0.01)
    return start, fit


class Solvers(unittest.TestCase):
    def test_swap_fit_meets_sums_and_keeps_the_multiset(self):
        start, fit = swap_problem(3)
        self.assertEqual(fit.violations(), [])
        self.assertEqual(sorted(fit.colour.values()), sorted(start.values()))
        self.assertEqual(swap_problem(3)[1].colour, fit.colour)

    def test_swap_fit_names_a_sum_out_of_range_and_a_colour_not_allowed(self):
        cells = [(0, 0), (1, 0)]
        fit = SwapFit({(0, 0): RED, (1, 0): BLUE}, [cells], allowed=lambda cell, c: c != BLUE)
        fit.add_sum(cells, lambda c: c == RED, 2, 2)
        self.assertEqual(fit.violations(), [([(0, 0), (1, 0)], 1, 2, 2), ((1, 0), BLUE, "not allowed")])

    def test_term_fit_meets_pair_terms_through_aliases(self):
        cells = [(x, 0) for x in range(8)]
        start = {c: (RED if c[0] % 2 else GREEN) for c in cells}
        start[(8, 0)] = GREEN   # repeats (0, 0)
        fit = TermFit(start, [cells], alias={(8, 0): (0, 0)}, seed=2)
        fit.add_pairs([((x, 0), (x + 1, 0)) for x in range(8)], lambda a, b: a == b, 6, 6, name="equal")
        fit.add_sum([(8, 0)], lambda c: c == RED, 1, 1, name="end")
        fit.run(20000)
        self.assertEqual(fit.violations(), [])
        self.assertEqual(fit.colour((8, 0)), RED)
        self.assertEqual(sorted(fit.col.values()), sorted(start[c] for c in cells))

    def test_count_fit_meets_exact_counts_and_distinct_colours_leaving_fixed_cells(self):
        cells = [(x, y) for y in range(5) for x in range(5)]
        free = cells[1:]
        cand = {c: [RED, GREEN, BLUE, GREY] for c in free}
        fit = CountFit(free, cand, lambda cell, c: 0.01 * (c == GREY), seed=4)
        fit.fix({(0, 0): BLUE})
        fit.region(cells, "all").exact({RED: 10, BLUE: 4}).distinct(3, 3)
        fit.region(cells[:5], "top row").exact({GREEN: 2})
        fit.start({c: GREY for c in free})
        fit.run(30000)
        self.assertEqual(fit.violations(), [])
        got = fit.result()
        self.assertEqual(got[(0, 0)], BLUE)
        self.assertEqual(sum(1 for v in got.values() if v == RED), 10)
        self.assertEqual(sum(1 for v in got.values() if v == BLUE), 4)
        self.assertEqual(sum(1 for c in cells[:5] if got[c] == GREEN), 2)

    def test_count_fit_names_what_it_misses(self):
        fit = CountFit([(0, 0)], {(0, 0): [RED]}, lambda cell, c: 0.0)
        fit.region([(0, 0)], "one").exact({GREEN: 1})
        fit.start({(0, 0): RED})
        self.assertEqual(fit.violations(), ["one: 0x03e0 fills 0, want 1"])

    def test_colour_anneal_meets_weighted_totals(self):
        an = ColourAnneal(seed=6)
        for k in range(8):
            an.cell(k, [RED, GREEN, BLUE], cost=lambda c: 0.01 * (c == BLUE))
        an.group("shown", {k: (2 if k < 4 else 1) for k in range(8)}, exact={RED: 5}, distinct=2)
        an.equal_pairs("neighbours", [(k, k + 1) for k in range(7)], 3, 3)
        an.run(20000, chains=0.3)
        self.assertEqual(an.unmet(), [])
        got = an.result()
        self.assertEqual(sum(2 if k < 4 else 1 for k in range(8) if got[k] == RED), 5)

    def test_colour_anneal_refuses_a_cell_without_colours(self):
        with self.assertRaises(ValueError):
            ColourAnneal().cell("a", [])

    def test_linked_fit_keeps_linked_cells_together_and_every_count(self):
        groups = [[(0, 0), (0, 2)], [(1, 0), (1, 2)]] + [[(x, 1)] for x in range(4)]
        start = [RED, GREEN, RED, RED, GREEN, GREEN]
        fit = LinkedFit(groups, start, lambda cell, c: True, lambda cell, c: 0.0, seed=1)
        fit.add_count([(0, 0), (1, 0)], lambda c: c == GREEN, 2, 2)
        fit.run(5000)
        self.assertEqual(fit.violations(), [])
        self.assertEqual(fit.colour[:2], [GREEN, GREEN])
        for c in (RED, GREEN):
            self.assertEqual(sum(len(g) for g, v in zip(groups, fit.colour) if v == c),
                             sum(len(g) for g, v in zip(groups, start) if v == c))


class Curves(unittest.TestCase):
    """The other cooling curves and rules some loops were tuned on: their
    temperatures at the ends, and the same draws as the loops they stand
    for."""

    def test_curves_at_their_ends(self):
        cases = [  # curve, args, first temperature, last temperature
            (cooling, (4, 8.0, 0.5), 8.0, 8.0 * (0.5 / 8.0) ** 0.75),
            (square_cooling, (4, 8.0, 0.5), 8.5, 8.0 * 0.25 ** 2 + 0.5),
            (falling, (4, 8.0, 0.5), 4.0, 0.5),
        ]
        for curve, args, first, last in cases:
            with self.subTest(curve=curve.__name__):
                temps = [t for _, t in curve(*args)]
                self.assertEqual(len(temps), args[0])
                self.assertAlmostEqual(temps[0], first)
                self.assertAlmostEqual(temps[-1], last)
                self.assertTrue(all(a >= b for a, b in zip(temps, temps[1:])))

    def test_rules_draw_like_metropolis(self):
        for d in (-1.0, 0.0, 0.3, 2.0, 50.0):
            with self.subTest(d=d):
                base, tie, plain, ref = (random.Random(7) for _ in range(4))
                self.assertEqual(metropolis_base(base, d, 1.0, 2.718), d <= 0 or ref.random() < 2.718 ** -d)
                self.assertEqual(metropolis_tie(tie, d, 1.0, lambda: True), metropolis(plain, d, 1.0))
                # each rule drew exactly as many numbers as the plain rule
                self.assertEqual(base.random(), ref.random())
                self.assertEqual(tie.random(), plain.random())

    def test_a_tie_is_kept_only_when_the_tie_break_says_so(self):
        for keep in (True, False):
            self.assertEqual(metropolis_tie(random.Random(1), 0.0, 1.0, lambda: keep), keep)
        self.assertTrue(metropolis_tie(random.Random(1), -1.0, 1.0, lambda: False))


if __name__ == "__main__":
    unittest.main()
