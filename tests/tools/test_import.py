#!/usr/bin/env python3
"""import: antennas from the receiver antennas of an ANTEX file."""

import json
import os
import pty
import random
import re
import shutil
import signal
import subprocess
import time

from gnssant_case import (ARGS, GnssantCase, antex_block, antex_entry, antex_header, antex_offsets,
                          main, status_note, status_pattern, write_lines)


MINIMAL_DATABASE = """[AntDatabaseInfo]
Version=1.0
[AntennaGroup]
Group1=Imported
[Imported]
Name=Imported antennas
[PhaseCorrTables]
Active=Set1
Set1=IFE,PhaseCorrIFE,"absolute calibrations"
Set2=REL,PhaseCorrTable,"relative calibrations"
"""


class Import(GnssantCase):
    """Catalogue entries from the receiver antennas of an ANTEX file."""

    def excerpt(self):
        return os.path.join(ARGS.examples, "igs05_excerpt.atx")

    def fresh_database(self):
        folder = os.path.join(self.tmp, "fresh")
        os.makedirs(folder)
        with open(os.path.join(folder, "antenna.ini"), "w") as f:
            f.write(MINIMAL_DATABASE)
        return folder

    def test_imported_antennas_give_what_the_hand_made_entries_give(self):
        fresh = self.fresh_database()
        run = self.run_plain("import", self.excerpt(), "--db", fresh, "--format", "json")
        self.assertEqual(run.rc, 0, run.err)
        done = run.json()
        self.assertEqual(len(done), 13)
        self.assertEqual({d["action"] for d in done}, {"created"})
        self.assertIn("copied the calibration file to " + os.path.join(fresh, "igs05_excerpt.atx"), run.err)
        imported = {d["rinex_name"]: d["antenna"] for d in done}
        self.assertEqual(imported["LEIAR25.R3      LEIT"], "LEIAR25.R3 LEIT")
        shown = self.run_plain("show", "LEIAR25.R3 LEIT", "--db", fresh, "--format", "json").json()
        attributes = shown["attributes"]
        self.assertEqual((attributes["rinexname"], attributes["rinexmethod"], attributes["freq"]),
                         (["LEIAR25.R3      LEIT"], 0, 2))
        self.assertEqual([m["kind"] for m in shown["methods"]], ["vertical"])
        self.assertEqual(shown["calibrations"], [{"model": "IFE", "file": "igs05_excerpt.atx", "active": True}])
        listed = self.run_plain("list", "Imported", "--db", fresh, "--format", "json").json()
        self.assertEqual(len(listed), 13)
        # The example database's own entries of the same antennas whose RINEX
        # method is vertical without offset load the same calibration.
        for antenna in ("LEIAT504GG", "TRM57971.00", "ASH701945E_M"):
            with self.subTest(antenna=antenna):
                rinex = self.ok("show", antenna, "--format", "json").json()["attributes"]["rinexname"][0]
                for command in (["offset"], ["pcv", "--elev", "37.5", "--az", "123"]):
                    mine = self.run_plain(command[0], "--rinex", rinex, *command[1:], "--db", fresh,
                                          "--format", "json").json()
                    theirs = self.ok(command[0], antenna, *command[1:], "--format", "json").json()
                    self.assertEqual(mine, theirs)

    def test_import_twice_leaves_the_catalogue_unchanged(self):
        run = self.ok("import", self.excerpt())
        self.assertRegex(run.out, r"(?m)^0 created, 0 updated, 13 existed already, 0 failed$")
        fresh = self.fresh_database()
        self.assertEqual(self.run_plain("import", self.excerpt(), "--db", fresh).rc, 0)
        with open(os.path.join(fresh, "antenna.ini")) as f:
            first = f.read()
        again = self.run_plain("import", self.excerpt(), "--db", fresh, "--format", "json")
        self.assertEqual(again.rc, 0, again.err)
        self.assertEqual({d["action"] for d in again.json()}, {"exists"})
        with open(os.path.join(fresh, "antenna.ini")) as f:
            self.assertEqual(f.read(), first)

    def test_the_full_igs05_file_when_present(self):
        path = os.path.join(ARGS.examples, os.pardir, os.pardir, "shared", "data", "igs05.atx")
        if not os.path.exists(path):
            self.skipTest("no igs05.atx beside the project")
        run = self.ok("import", path, "--format", "json")
        receivers = [d for d in run.json()]
        self.assertGreater(len(receivers), 200)
        self.assertEqual({d["action"] for d in receivers} - {"created", "exists"}, set())
        before = self.ini()
        self.ok("import", path)
        self.assertEqual(self.ini(), before)
        # Hand-made entries of the same antennas, in a database of their own, give the same.
        hand = self.fresh_database()
        shutil.copy(path, os.path.join(hand, "igs05.atx"))
        def by_hand(*args):
            run = self.run_plain(*args, "--db", hand)
            self.assertEqual(run.rc, 0, run.err)
            return run
        for section, rinex in (("ASH701941.A", "ASH701941.A     NONE"), ("TRM41249.00 TZGD", "TRM41249.00     TZGD")):
            with self.subTest(antenna=section):
                by_hand("create-antenna", section, "--group", "Imported")
                by_hand("set", section, "RINEXName", rinex)
                by_hand("create-method", section, "--description", "ARP")
                by_hand("set", section, "RINEXMethod", "0")
                by_hand("set", section, "PhaseCorrIFE", "igs05.atx")
                for command in (["offset"], ["pcv", "--elev", "22.5", "--az", "301"], ["pcv", "--grid"]):
                    mine = self.ok(command[0], section, *command[1:], "--format", "json").json()
                    theirs = by_hand(command[0], section, *command[1:], "--format", "json").json()
                    self.assertEqual(mine, theirs)

    def test_serial_numbered_entries_and_replace(self):
        path = os.path.join(self.tmp, "individual.atx")
        write_lines(path, antex_header(self.excerpt()) +
                    antex_entry(self.excerpt(), "TRM57971.00     NONE", "12345", shift_mm=10.0) +
                    antex_entry(self.excerpt(), "LEIAT504GG      NONE", "", shift_mm=5.0))
        done = self.ok("import", path, "--antenna", "TRM57971.00", "--format", "json").json()
        self.assertEqual([(d["antenna"], d["serial_number"], d["action"]) for d in done],
                         [("TRM57971.00 12345", "12345", "created")])
        shown = self.ok("show", "TRM57971.00 12345", "--format", "json").json()["attributes"]
        self.assertEqual((shown["serialnumber"], shown["rinexname"]), ("12345", ["TRM57971.00     NONE"]))
        generic = self.ok("offset", "TRM57971.00", "--freq", "1", "--format", "json").json()[0]
        individual = self.ok("offset", "TRM57971.00 12345", "--freq", "1", "--format", "json").json()[0]
        self.assertAlmostEqual(individual["up"] - generic["up"], 0.010, places=6)
        # The antenna of the same type without serial number keeps its RINEX name.
        self.assertIn('"antenna": "TRM57971.00"', self.ok("show", "--rinex", "TRM57971.00 NONE", "--format", "json").out)
        # An antenna that exists is left alone, or with --replace takes the file.
        left = self.ok("import", path, "--antenna", "LEIAT504GG NONE", "--format", "json").json()
        self.assertEqual([(d["antenna"], d["action"]) for d in left], [("LEIAT504GG", "exists")])
        self.ok("import", path, "--antenna", "LEIAT504GG NONE", "--replace")
        self.assertIn("PhaseCorrIFE=individual.atx", self.ini())
        # A hand-made antenna that lacks what the load needs is updated, with a word about it.
        self.ok("set", "LEIGS15", "RINEXMethod", "-1")
        updated = self.ok("import", self.excerpt(), "--antenna", "LEIGS15", "--replace", "--format", "json").json()
        self.assertEqual(updated[0]["action"], "updated")
        self.assertIn("does not load %s: see 'gnssant check LEIGS15'" % status_note("ANT_E_CALIBRATION"),
                      updated[0]["message"])
        offset = self.ok("offset", "LEIAT504GG", "--freq", "1", "--format", "json").json()[0]
        up_mm = [float(line[20:30]) for line in antex_block(path, "LEIAT504GG      NONE")
                 if line[60:].strip() == "NORTH / EAST / UP"][0]
        self.assertEqual(offset["up"], round(up_mm / 1000, 5))      # the raised offset of individual.atx

    def test_an_entry_the_loader_cannot_read_is_created_with_a_word(self):
        fresh = self.fresh_database()
        path = os.path.join(self.tmp, "step.atx")
        lines = [("%8.1f%6.1f%6.1f" % (0.0, 90.0, 0.5)).ljust(60) + "ZEN1 / ZEN2 / DZEN"
                 if l[60:].strip() == "ZEN1 / ZEN2 / DZEN" else l
                 for l in antex_entry(self.excerpt(), "LEIGS15         NONE")]
        write_lines(path, antex_header(self.excerpt()) + lines)
        zenith = len(antex_header(self.excerpt())) + 1 + next(
            i for i, l in enumerate(lines) if l[60:].strip() == "ZEN1 / ZEN2 / DZEN")
        run = self.run_plain("import", path, "--db", fresh, "--format", "json")
        self.assertEqual(run.rc, 0, run.err)
        self.assertEqual([(d["antenna"], d["action"]) for d in run.json()], [("LEIGS15", "created")])
        self.assertIn("does not load (line %d: ZEN1 / ZEN2 / DZEN is not a zenith grid): see 'gnssant check LEIGS15'"
                      % zenith, run.json()[0]["message"])
        check = self.run_plain("check", "LEIGS15", "--db", fresh)
        self.assertEqual(check.rc, 1, check.err)
        self.assertIn("blocks: line %d: ZEN1 / ZEN2 / DZEN is not a zenith grid" % zenith, check.err)

    def test_refusals(self):
        relative = os.path.join(self.tmp, "relative.atx")
        lines = antex_header(self.excerpt())
        lines[1] = "R" + lines[1][1:]
        write_lines(relative, lines + antex_entry(self.excerpt(), "LEIGS15         NONE"))
        unsaid = os.path.join(self.tmp, "unsaid.atx")
        write_lines(unsaid, [l for l in antex_header(self.excerpt()) if "PCV TYPE" not in l] +
                    antex_entry(self.excerpt(), "LEIGS15         NONE"))
        other = os.path.join(self.tmp, "sub")
        os.makedirs(other)
        shutil.copy(self.excerpt(), os.path.join(other, "igs05_excerpt.atx"))
        with open(os.path.join(other, "igs05_excerpt.atx"), "a") as f:
            f.write("\n")
        cases = [
            (["import", relative], r"holds relative calibrations, but the set PhaseCorrIFE \(model IFE\) takes absolute"),
            (["import", os.path.join(self.db, "antenna.ini")], r"is not an ANTEX file"),
            (["import", unsaid], r"has no PCV TYPE / REFANT line"),
            (["import", self.excerpt(), "--antenna", "NOSUCH NONE"], r'has no receiver antenna "NOSUCH          NONE"'),
            (["import", self.excerpt(), "--group", "Reference"], r'group "Reference" is read-only'),
            (["import", os.path.join(other, "igs05_excerpt.atx"), "--antenna", "LEIGS15", "--replace", "--group", "Others"],
             r"another file named \"igs05_excerpt.atx\" lies beside the database"),
        ]
        before = self.ini()
        for args, message in cases:
            with self.subTest(args=args):
                run = self.gnssant(*args)
                self.assertEqual(run.rc, 1, run.out + run.err)
                self.assertRegex(run.err, message)
        self.assertEqual(self.ini(), before)
        os.chmod(os.path.join(self.db, "antenna.ini"), 0o444)
        run = self.gnssant("import", self.excerpt())
        self.assertEqual((run.rc, run.out), (1, ""))
        self.assertRegex(run.err, r"^gnssant: the database cannot be written: nothing is imported "
                         + status_pattern("ANT_E_WRITE") + r"\n$")
        os.chmod(os.path.join(self.db, "antenna.ini"), 0o644)
        self.assertEqual(self.gnssant("import", relative, "--set", "REL", "--antenna", "LEIGS15").rc, 0)


# The receiver antennas of the example database's ANTEX excerpt.
EXAMPLE_TYPES = ["LEIAT504GG      NONE", "LEIAR25.R3      LEIT", "LEIAX1202GG     NONE", "LEIGS15         NONE",
                 "TRM57971.00     NONE", "TRM55971.00     NONE", "TRM41249.00     NONE", "TRMR8_GNSS      NONE",
                 "TPSCR.G3        TPSH", "TPSHIPER_PLUS   NONE", "NOV702GG        NONE", "ASH701945E_M    SCIS",
                 "AOAD/M_T        NONE"]


class NewerModelFile:
    """An ANTEX file of a newer model than the example database's, and the
    lookup of its entries (for the classes of cases below)."""

    def excerpt(self):
        return os.path.join(ARGS.examples, "igs05_excerpt.atx")

    def newer_model(self):
        """An ANTEX file as a newer model gives it: every antenna of the example
        database with other values, the radome NONE of three models that the
        database knows only with a radome (the section name of one of them is
        the bare model), individual calibrations, and antennas it does not know.
        The entries as (type, serial number, the entry's lines)."""
        wanted = [(t, "", t, 2.0) for t in EXAMPLE_TYPES]
        wanted += [("LEIAR25.R3      NONE", "", "LEIAR25.R3      LEIT", 1.0),
                   ("ASH701945E_M    NONE", "", "ASH701945E_M    SCIS", 1.5),
                   ("TPSCR.G3        NONE", "", "TPSCR.G3        TPSH", 0.5),
                   ("TRM57971.00     NONE", "1441027211", "TRM57971.00     NONE", 3.0),
                   ("LEIAR25.R3      LEIT", "09340019", "LEIAR25.R3      LEIT", 4.0)]
        wanted += [("%-16sNONE" % ("NEWANT%02d" % k), "", "LEIAT504GG      NONE", 0.25 * k) for k in range(20)]
        entries = [(t, serial, antex_entry(self.excerpt(), source, serial, shift, as_type=t))
                   for t, serial, source, shift in wanted]
        path = os.path.join(self.tmp, "newer.atx")
        write_lines(path, antex_header(self.excerpt()) + [l for _, _, lines in entries for l in lines])
        return path, entries

    def offset_of(self, rinex, db=None):
        """The L1 offset of the antenna of a RINEX text (millimetres), and what
        the command said on standard error."""
        run = self.run_plain("offset", "--rinex", rinex, "--freq", "1", "--format", "json", "--db", db or self.db)
        self.assertEqual(run.rc, 0, "%r: %s" % (rinex, run.err))
        row = run.json()[0]
        return tuple(round(row[k] * 1000, 2) for k in ("north", "east", "up")), run.err


class WholeFile(NewerModelFile, GnssantCase):
    """A whole ANTEX file of a newer model imported into a copy of the example
    database, then every receiver entry of the file looked up by its RINEX name."""

    def test_without_replace_every_entry_is_found_and_the_kept_ones_are_named(self):
        path, entries = self.newer_model()
        run = self.ok("import", path, "--format", "json")
        done = run.json()
        self.assertEqual(len(done), len(entries))
        by_entry = {(d["rinex_name"], d["serial_number"] or ""): d for d in done}
        for t in EXAMPLE_TYPES:
            self.assertEqual((by_entry[(t, "")]["action"], by_entry[(t, "")]["calibration"]), ("exists", "own"), t)
        self.assertEqual({d["action"] for d in done if d["rinex_name"] not in EXAMPLE_TYPES or d["serial_number"]},
                         {"created"})
        # The twins with radome NONE got sections of their own.
        self.assertEqual(by_entry[("LEIAR25.R3      NONE", "")]["antenna"], "LEIAR25.R3 NONE")
        self.assertEqual(by_entry[("TPSCR.G3        NONE", "")]["antenna"], "TPSCR.G3 NONE")
        for t, serial, lines in entries:
            with self.subTest(entry=t + serial):
                found, err = self.offset_of(t + serial)
                self.assertEqual(err, "", "found by its own RINEX name, no fallback")
                source = antex_block(self.excerpt(), t) if t in EXAMPLE_TYPES and not serial else lines
                self.assertEqual(found, antex_offsets(source))
        table = self.ok("import", path).out
        self.assertRegex(table, r"(?m)^0 created, 0 updated, %d existed already, 0 failed$" % len(entries))
        kept = re.search(r"(?m)^kept their own calibration, not this file's .*: (.*)$", table).group(1)
        self.assertEqual(sorted(kept.split(", ")),
                         sorted(self.ok("show", "--rinex", t, "--format", "json").json()["attributes"]["antenna"]
                                for t in EXAMPLE_TYPES))

    def test_with_replace_every_entry_gives_the_files_values(self):
        path, entries = self.newer_model()
        done = self.ok("import", path, "--replace", "--format", "json").json()
        self.assertEqual({d["calibration"] for d in done}, {"imported"})
        self.assertEqual(sorted(d["action"] for d in done if d["action"] == "updated"),
                         ["updated"] * len(EXAMPLE_TYPES))
        for t, serial, lines in entries:
            with self.subTest(entry=t + serial):
                found, err = self.offset_of(t + serial)
                self.assertEqual(err, "")
                self.assertEqual(found, antex_offsets(lines))
        # The example database's own calibrations in the other set stay.
        self.assertIn("PhaseCorrTable=rel_TRM57971_00.tbl", self.ini())

    def test_the_file_must_be_a_regular_file(self):
        fifo = os.path.join(self.tmp, "pipe.atx")
        os.mkfifo(fifo)
        before = self.ini()
        for path in (fifo, "/dev/zero", self.tmp):
            with self.subTest(path=path):
                run = self.gnssant("import", path)
                self.assertEqual((run.rc, run.out), (1, ""))
                self.assertRegex(run.err, r'^gnssant: "%s" is not a regular file' % re.escape(path))
        self.assertEqual(self.ini(), before)

    def test_a_long_import_shows_its_progress_on_a_terminal_only(self):
        excerpt = self.excerpt()
        count = 120
        path = os.path.join(self.tmp, "many.atx")
        write_lines(path, antex_header(excerpt) +
                    [l for k in range(count)
                     for l in antex_entry(excerpt, "LEIAT504GG      NONE", as_type="%-16sNONE" % ("PROG%03d" % k))])
        # On a file, standard error carries no progress line.
        plain = self.gnssant("import", path, "--antenna", "PROG000", "--antenna", "PROG001")
        self.assertEqual(plain.rc, 0, plain.err)
        self.assertNotIn("importing", plain.err)
        master, slave = pty.openpty()
        process = subprocess.Popen([ARGS.gnssant, "import", path, "--db", self.db, "--format", "json"],
                                   env=self.env, stdout=subprocess.PIPE, stderr=slave)
        os.close(slave)
        shown = b""
        while True:
            try:
                piece = os.read(master, 65536)
            except OSError:      # the terminal's last writer has gone
                break
            if not piece:
                break
            shown += piece
        os.close(master)
        out = process.stdout.read()
        process.stdout.close()
        self.assertEqual(process.wait(), 0, shown)
        text = shown.decode("latin-1")
        self.assertIn("\rimporting 1 of %d" % count, text)
        self.assertIn("\rimporting %d of %d" % (count, count), text)
        # The line is wiped before the notices, and the JSON on standard output is whole.
        last = text.rindex("\rimporting %d of %d" % (count, count))
        self.assertRegex(text[last:], r"^\rimporting %d of %d\r {40}\r" % (count, count))
        done = json.loads(out)
        self.assertEqual(sorted(d["action"] for d in done), ["created"] * (count - 2) + ["exists"] * 2)

    def test_a_missing_group_is_created_with_a_notice(self):
        run = self.ok("import", self.excerpt(), "--antenna", "LEIAT504GG", "--group", "Newer", "--replace")
        self.assertIn("gnssant: created group Newer for the imported antennas", run.err)
        groups = [g["group"] for g in self.ok("groups", "--format", "json").json()]
        self.assertIn("Newer", groups)
        run = self.gnssant("import", self.excerpt(), "--group", "LEIAT504GG")
        self.assertEqual(run.rc, 1)
        self.assertIn('"LEIAT504GG" is already a section of the catalogue', run.err)


class ImportKilled(NewerModelFile, GnssantCase):
    """An import killed at random points leaves the catalogue as it was or
    wholly imported, and the next import completes it."""

    def test_a_killed_import_leaves_nothing_or_everything(self):
        path, entries = self.newer_model()
        # More antennas, for a run long enough to be killed in the middle of.
        excerpt = self.excerpt()
        more = [l for k in range(300) for l in antex_entry(excerpt, "TRM57971.00     NONE", "K%05d" % k, 0.01 * k)]
        with open(path, "a") as f:
            f.write("\n".join(more) + "\n")
        original = self.ini()
        reference = os.path.join(self.tmp, "reference")
        shutil.copytree(ARGS.examples, reference)
        started = time.monotonic()
        self.assertEqual(self.run_plain("import", path, "--db", reference).rc, 0)
        duration = time.monotonic() - started
        with open(os.path.join(reference, "antenna.ini"), encoding="latin-1") as f:
            imported = f.read()
        self.assertNotEqual(imported, original)
        rng = random.Random(20)
        for attempt in range(10):
            with self.subTest(attempt=attempt):
                with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
                    f.write(original)
                process = subprocess.Popen([ARGS.gnssant, "import", path, "--db", self.db], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(rng.uniform(0.0, duration * 1.2))
                process.send_signal(signal.SIGKILL)
                process.wait()
                after = self.ini()
                self.assertIn(after, (original, imported))
                again = self.gnssant("import", path)
                self.assertEqual(again.rc, 0, again.err)
                self.assertEqual(self.ini(), imported)
        for t, serial, lines in entries:
            self.assertEqual(self.offset_of(t + serial)[0],
                             antex_offsets(antex_block(excerpt, t) if t in EXAMPLE_TYPES and not serial else lines))


if __name__ == "__main__":
    main()
