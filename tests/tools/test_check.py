#!/usr/bin/env python3
"""check: the step at which a calibration load fails."""

import os

from gnssant_case import GnssantCase, antex_entry, antex_header, main, status_note, status_pattern, write_lines


class Check(GnssantCase):
    """check names the step at which a calibration load fails, one fixture for each way."""

    def edit_section(self, antenna, old, new):
        text = self.ini()
        start = text.index("[%s]\n" % antenna)
        end = text.find("\n[", start + 1)
        end = len(text) if end < 0 else end
        section = text[start:end]
        self.assertIn(old, section)
        with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
            f.write(text[:start] + section.replace(old, new) + text[end:])

    def antex_variant(self, name, header_pcv="A", entry=None, drop_l2=False, change_row=None, zenith=None):
        """change_row: (azimuth, index, text) puts text in the value field of that
        index of the G01 block's row of that azimuth (None: the row ends before it);
        zenith: (ZEN1, ZEN2, DZEN) for the entry's zenith grid."""
        excerpt = os.path.join(self.db, "igs05_excerpt.atx")
        header = antex_header(excerpt)
        header[1] = header_pcv + header[1][1:]
        lines = antex_entry(excerpt, entry or "LEIGS15         NONE")
        if zenith:
            lines = [("%8.1f%6.1f%6.1f" % zenith).ljust(60) + "ZEN1 / ZEN2 / DZEN"
                     if l[60:].strip() == "ZEN1 / ZEN2 / DZEN" else l for l in lines]
        if change_row:
            azimuth, index, text = change_row
            k = next(i for i, l in enumerate(lines) if l[:8].strip() == azimuth)
            at = 8 + 8 * index
            lines[k] = lines[k][:at] + ("%8s" % text + lines[k][at + 8:] if text else "")
        if drop_l2:
            start = next(i for i, l in enumerate(lines) if l[60:].strip() == "START OF FREQUENCY" and l[3:6] == "G02")
            end = next(i for i, l in enumerate(lines) if l[60:].strip() == "END OF FREQUENCY" and l[3:6] == "G02")
            del lines[start:end + 1]
        write_lines(os.path.join(self.db, name), header + lines)
        self.edit_section("LEIGS15", "PhaseCorrIFE=igs05_excerpt.atx", "PhaseCorrIFE=" + name)

    def table_variant(self, name, old, new, cut_block=False):
        """TRM57971.00's phase table file with old replaced by new (cut_block: the
        values of the block before it, azimuth 30, lose their last line), as the
        REL calibration of LEIGS15."""
        with open(os.path.join(self.db, "rel_TRM57971_00.tbl")) as f:
            text = f.read()
        if cut_block:
            before, after = text.split(old, 1)
            before = before.rstrip("\n").rsplit("\n", 1)[0] + "\n"
            text = before + new + after
        else:
            text = text.replace(old, new, 1)
        with open(os.path.join(self.db, name), "w") as f:
            f.write(text)
        self.edit_section("LEIGS15", "MeasMethod0=", "PhaseCorrTable=%s\nMeasMethod0=" % name)

    def blocks_variant(self, name, order):
        """The LEIGS15 entry with its frequency blocks in `order`: items such as
        "C01" (a copy of the G01 block under that name), "C02 rms" (its RMS twin)
        or "E01 empty" (no values)."""
        excerpt = os.path.join(self.db, "igs05_excerpt.atx")
        lines = antex_entry(excerpt, "LEIGS15         NONE")
        label = lambda line: line[60:].strip()
        starts = [i for i, l in enumerate(lines) if label(l) == "START OF FREQUENCY"]
        ends = [i for i, l in enumerate(lines) if label(l) == "END OF FREQUENCY"]
        body = []
        for item in order:
            code, _, kind = item.partition(" ")
            k = int(code[2]) - 1
            block = [l[:3] + code + l[6:] if label(l).endswith("FREQUENCY") else l
                     for l in lines[starts[k]:ends[k] + 1]]
            if kind == "rms":
                block = [l[:60] + label(l).replace("FREQUENCY", "FREQ RMS") for l in block]
            elif kind == "empty":
                block = [block[0], block[-1]]
            body += block
        write_lines(os.path.join(self.db, name),
                    antex_header(excerpt) + lines[:starts[0]] + body + lines[ends[-1] + 1:])
        self.edit_section("LEIGS15", "PhaseCorrIFE=igs05_excerpt.atx", "PhaseCorrIFE=" + name)

    def test_a_load_that_works_passes_every_step(self):
        steps = self.ok("check", "LEIGS15", "--format", "json").json()
        self.assertEqual([s["step"] for s in steps],
                         ["set", "calibration key", "file", "file type", "PCV type", "lookup name", "RINEX method",
                          "entry", "blocks", "load"])
        self.assertEqual({s["result"] for s in steps}, {"ok"})
        self.assertEqual(self.ok("check", "LEIAX1202GG", "--model", "REL", "--format", "json").json()[-1]["result"], "ok")

    def test_each_way_a_load_fails(self):
        cases = [
            ("no key", lambda: None, ["--model", "REL"], "calibration key",
             r"has no PhaseCorrTable key naming its calibration file"),
            ("missing file", lambda: self.edit_section("LEIGS15", "=igs05_excerpt.atx", "=gone.atx"), [],
             "file", r"not found; looked for \".*/db/gone.atx\""),
            # A FIFO is no calibration file: neither the check nor the load waits for a writer.
            ("FIFO", lambda: (os.mkfifo(os.path.join(self.db, "fifo.atx")),
                              self.edit_section("LEIGS15", "=igs05_excerpt.atx", "=fifo.atx")), [],
             "file", r"not found; looked for \".*/db/fifo.atx\""),
            ("relative file", lambda: self.antex_variant("relative.atx", header_pcv="R"), [], "PCV type",
             r"the file holds relative calibrations; the set takes absolute ones"),
            ("no entry", lambda: self.antex_variant("other.atx", entry="LEIAT504GG      NONE"), [], "lookup name",
             r'no entry of the file leads to LEIGS15 \(its RINEX names: "LEIGS15         NONE"\)'),
            ("other radome", lambda: self.edit_section("LEIGS15", "RINEXName=LEIGS15         NONE",
                                                      "RINEXName=LEIGS15         LEIT"), [], "lookup name",
             r'entry "LEIGS15         NONE" \(line \d+\) is looked up as "LEIGS15", which names no antenna'),
            ("no RINEX method", lambda: self.edit_section("LEIGS15", "RINEXMethod=0\n", ""), [], "RINEX method",
             r"the antenna has no RINEXMethod"),
            ("undefined method", lambda: self.edit_section("LEIGS15", "RINEXMethod=0", "RINEXMethod=7"), [],
             "RINEX method", r"RINEXMethod 7 is no defined measurement method"),
            ("broken phase table", lambda: (write_lines(os.path.join(self.db, "broken.tbl"), ["no calibration"]),
                                            self.edit_section("LEIGS15", "=igs05_excerpt.atx", "=broken.tbl")),
             [], "load", r"no phase table file the library can read: line 1: a setting is KEY = VALUE; .* "
             + status_pattern("ANT_E_CALIBRATION")),
            # A value that cannot be read, located by line and column.
            ("unreadable ANTEX value", lambda: self.antex_variant("number.atx", change_row=("10.0", 4, "x.xx")), [],
             "blocks", r'^line (\d+), column 41: "x.xx" is no number of the form F8.2$'),
            # A step below one degree is no step of the loader's whole-degree grid.
            ("zenith step below a degree", lambda: self.antex_variant("step.atx", zenith=(0.0, 90.0, 0.5)), [],
             "blocks", r"^line \d+: ZEN1 / ZEN2 / DZEN is not a zenith grid$"),
            ("short ANTEX row", lambda: self.antex_variant("short.atx", change_row=("15.0", 18, None)), [],
             "blocks", r"^line \d+: the row has 18 values; the zenith grid has 19$"),
            ("unreadable table value", lambda: (self.table_variant("number.tbl", "AZ=30\n", "AZ=30\n  1.2.x\n")),
             ["--model", "REL"], "load",
             r'no phase table file the library can read: line 18, column 3: "1.2.x" is no value'),
            ("short table", lambda: (self.table_variant("short.tbl", "AZ=60\n", "AZ=60\n;\n", cut_block=True)),
             ["--model", "REL"], "load", r"line 23, column 1: the block of azimuth 30 holds 26 values; a block holds 34 values"),
        ]
        original = self.ini()
        for name, prepare, options, step, detail in cases:
            with self.subTest(case=name):
                with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
                    f.write(original)
                prepare()
                # The library agrees that the load fails, and offset says the same step.
                offset = self.gnssant("offset", "LEIGS15", *options)
                self.assertEqual(offset.rc, 1)
                self.assertEqual(offset.err.count("(status "), 1, offset.err)
                if offset.err.find(status_note("ANT_E_CALIBRATION")) >= 0:
                    self.assertRegex(offset.err, r'cannot be loaded from "[^"]*": %s: ' % step)
                run = self.gnssant("check", "LEIGS15", *options, "--format", "json")
                self.assertEqual(run.rc, 1, run.err)
                steps = run.json()
                self.assertEqual((steps[-1]["step"], steps[-1]["result"]), (step, "failed"))
                self.assertEqual({s["result"] for s in steps[:-1]}, {"ok"})
                self.assertRegex(steps[-1]["detail"], detail)
                self.assertRegex(run.err, r"cannot be loaded: %s: " % step)
                self.assertLessEqual(run.err.count("(status "), 1, run.err)


    def test_an_entry_without_l2_is_a_single_frequency_calibration(self):
        """No block numbered 2 at all: the entry loads without L2, and check passes."""
        self.antex_variant("nol2.atx", drop_l2=True)
        steps = self.ok("check", "LEIGS15", "--format", "json").json()
        self.assertEqual({s["result"] for s in steps}, {"ok"})
        blocks = next(s for s in steps if s["step"] == "blocks")
        self.assertRegex(blocks["detail"], r"single-frequency calibration, without L2")

    def test_blocks_of_multi_system_calibrations(self):
        """The blocks step follows the loader: RMS blocks passed over, the first
        block numbered 1 and the first numbered 2 taken, other blocks passed over."""
        plain = self.ok("offset", "LEIGS15", "--format", "json").json()
        cases = [
            ("rms.atx", ["G01", "G01 rms", "E01", "E01 rms", "C01 empty", "G02", "G02 rms", "J02"], None),
            ("beidou_l2.atx", ["G01", "R01 empty", "C02"], None),
            ("empty_l1.atx", ["G01 empty", "G01", "G02"], r"line \d+: frequency block without values"),
        ]
        original = self.ini()
        for name, order, failure in cases:
            with self.subTest(case=name):
                with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
                    f.write(original)
                self.blocks_variant(name, order)
                run = self.gnssant("check", "LEIGS15", "--format", "json")
                steps = run.json()
                offset = self.gnssant("offset", "LEIGS15", "--format", "json")
                if failure is None:
                    self.assertEqual(run.rc, 0, run.err)
                    self.assertEqual({s["result"] for s in steps}, {"ok"})
                    self.assertEqual(offset.rc, 0, offset.err)
                    self.assertEqual(offset.json(), plain)
                else:
                    self.assertEqual(run.rc, 1)
                    self.assertEqual((steps[-1]["step"], steps[-1]["result"]), ("blocks", "failed"))
                    self.assertRegex(steps[-1]["detail"], failure)
                    self.assertEqual(offset.rc, 1)
                    self.assertRegex(offset.err, r"cannot be loaded from \"[^\"]*\": blocks: ")


if __name__ == "__main__":
    main()
